#pragma once

#include "presentation/views/bundles/folder_tile_base.h"

#include <functional>

class QLabel;

// The tile that starts a new bundle: the create-folder picture with a black round "+" near its
// bottom and "create_new_bundle" under it. Pressing it (or Enter/Space) runs the action.
class CreateBundleFolderWidget : public FolderTileBase {
    Q_OBJECT
public:
    static constexpr int plusDiameter = 30;
    static constexpr int plusTop = 44;

    explicit CreateBundleFolderWidget(std::function<void()> action, QWidget* parent = nullptr);

    QLabel* captionLabel() const { return m_caption; }
    void activate() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    std::function<void()> m_action;
    QLabel* m_caption;
};
