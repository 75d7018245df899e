#pragma once

#include "presentation/views/bundles/bundle_tag.h"

#include <QWidget>

class HoveredIconWidget;
class QLabel;
class RoundIconWidget;

// A state tag: a round icon 30 across in the tag's colour; while the pointer rests on it, a
// pill 50 high with the tag's text unfolds over it to the left. Pressing it does nothing.
class BundleTagWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int pillHeight = 50;
    static constexpr int pillPadding = 20;

    explicit BundleTagWidget(BundleTag tag, QWidget* parent = nullptr);

    const BundleTag& tag() const { return m_tag; }
    HoveredIconWidget* hovered() const { return m_hovered; }
    QLabel* textLabel() const { return m_text; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    BundleTag m_tag;
    HoveredIconWidget* m_hovered;
    QLabel* m_text;
};
