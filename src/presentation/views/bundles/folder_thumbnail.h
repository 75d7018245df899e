#pragma once

#include "presentation/common_widgets/authorized_image.h"

// The picture inside a folder tile: a server picture at high quality, filling its box, with
// rounded corners.
class FolderThumbnail : public AuthorizedImage {
    Q_OBJECT
public:
    static constexpr QSize boxSize{133, 77};
    static constexpr qreal radius = 10;

    explicit FolderThumbnail(QString url, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyMask();
};
