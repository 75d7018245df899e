#include "presentation/views/bundles/bundle_tag_widget.h"

#include "presentation/common_widgets/hovered_icon_widget.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kIconMargin = 6;
} // namespace

BundleTagWidget::BundleTagWidget(BundleTag tag, QWidget* parent) : QWidget(parent), m_tag(tag) {
    setObjectName(QStringLiteral("bundleTag"));
    auto* anchor = new RoundIconWidget({m_tag.icon(), {}, m_tag.color()}, BundleTag::diameter, kIconMargin);
    anchor->setFocusPolicy(Qt::NoFocus);
    anchor->setObjectName(QStringLiteral("bundleTagIcon"));

    m_text = new QLabel;
    m_text->setObjectName(QStringLiteral("bundleTagText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setFixedHeight(pillHeight);
    m_text->setContentsMargins(pillPadding, 0, pillPadding, 0);
    TextStyles::apply(m_text, TextStyles::avenir14().withColor(Qt::white));
    m_text->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: %2px; }")
                              .arg(m_tag.color().name(QColor::HexRgb))
                              .arg(pillHeight / 2));
    m_hovered = new HoveredIconWidget(m_text, anchor, {}, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_hovered);
    setFixedSize(BundleTag::diameter, BundleTag::diameter);
    retranslate();
}

void BundleTagWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void BundleTagWidget::retranslate() {
    m_text->setText(translate(m_tag.textKey()));
}
