#pragma once

#include "presentation/common_widgets/hovered_icon_widget.h"
#include "presentation/constants/app_constants/svg_picture.h"
#include "presentation/views/bundles/bundle_tag.h"

#include <QColor>
#include <QWidget>
#include <functional>

class HoveredIconWidget;
class QLabel;
class RoundIconWidget;

// A state tag: a round icon 30 across in the tag's colour; while the pointer rests on it, a
// pill 50 high with the tag's text unfolds over it (to the left on folder tiles). Pressing the
// pill runs its action when it has one.
class BundleTagWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int pillHeight = 50;
    static constexpr int pillPadding = 20;

    struct Look {
        QColor color;
        SvgPicture icon;
        QString textKey;
        int diameter = BundleTag::diameter;
        int pillWidth = 0; // 0: as wide as its text
    };

    explicit BundleTagWidget(BundleTag tag, QWidget* parent = nullptr);
    BundleTagWidget(Look look, HoverPlacement placement, std::function<void()> onPressed, QWidget* parent = nullptr);

    const BundleTag& tag() const { return m_tag; }
    HoveredIconWidget* hovered() const { return m_hovered; }
    QLabel* textLabel() const { return m_text; }

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();

    BundleTag m_tag;
    QString m_textKey;
    std::function<void()> m_onPressed;
    HoveredIconWidget* m_hovered;
    QLabel* m_text;
};
