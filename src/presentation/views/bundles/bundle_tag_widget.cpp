#include "presentation/views/bundles/bundle_tag_widget.h"

#include "presentation/common_widgets/hovered_icon_widget.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr int kIconMargin = 6;
} // namespace

BundleTagWidget::BundleTagWidget(BundleTag tag, QWidget* parent)
    : BundleTagWidget(Look{tag.color(), tag.icon(), tag.textKey()}, {}, {}, parent) {
    m_tag = tag;
}

BundleTagWidget::BundleTagWidget(Look look, HoverPlacement placement, std::function<void()> onPressed,
                                 QWidget* parent)
    : QWidget(parent), m_textKey(std::move(look.textKey)), m_onPressed(std::move(onPressed)) {
    setObjectName(QStringLiteral("bundleTag"));
    QPointer<BundleTagWidget> self(this);
    std::function<void()> onTap;
    if (m_onPressed)
        onTap = [self] {
            if (self && self->m_onPressed)
                self->m_onPressed();
        };
    auto* anchor = new RoundIconWidget({look.icon, onTap, look.color}, look.diameter,
                                       kIconMargin * look.diameter / BundleTag::diameter);
    // A tag with an action is a button for the keyboard too (Tab, then Enter or Space).
    anchor->setFocusPolicy(m_onPressed ? Qt::TabFocus : Qt::NoFocus);
    anchor->setObjectName(QStringLiteral("bundleTagIcon"));

    m_text = new QLabel;
    m_text->setObjectName(QStringLiteral("bundleTagText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setFixedHeight(pillHeight);
    if (look.pillWidth > 0)
        m_text->setFixedWidth(look.pillWidth);
    m_text->setContentsMargins(pillPadding, 0, pillPadding, 0);
    TextStyles::apply(m_text, TextStyles::avenir14().withColor(Qt::white));
    m_text->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: %2px; }")
                              .arg(look.color.name(QColor::HexRgb))
                              .arg(pillHeight / 2));
    if (m_onPressed) {
        m_text->setCursor(Qt::PointingHandCursor);
        m_text->installEventFilter(this);
    }
    m_hovered = new HoveredIconWidget(m_text, anchor, placement, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_hovered);
    setFixedSize(look.diameter, look.diameter);
    retranslate();
}

bool BundleTagWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_text && event->type() == QEvent::MouseButtonRelease) {
        const auto* release = static_cast<QMouseEvent*>(event);
        if (release->button() == Qt::LeftButton && m_text->rect().contains(release->position().toPoint())) {
            // The action may close the window the tag is in: run it after this event is done.
            QMetaObject::invokeMethod(this, [this] { if (m_onPressed) m_onPressed(); }, Qt::QueuedConnection);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BundleTagWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void BundleTagWidget::retranslate() {
    m_text->setText(translate(m_textKey));
    // The round icon is what the keyboard reaches: a screen reader says the tag's text.
    m_hovered->anchor()->setAccessibleName(m_text->text());
}
