#include "presentation/views/home/section_placeholder_page.h"

#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

SectionPlaceholderPage::SectionPlaceholderPage(QString titleKey, QWidget* parent)
    : QWidget(parent), m_titleKey(std::move(titleKey)) {
    setObjectName(QStringLiteral("sectionPlaceholder"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("sectionPlaceholderTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    TextStyles::apply(m_title, TextStyles::avenir30());
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("sectionPlaceholderText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    TextStyles::apply(m_text, TextStyles::avenir16().withColor(QColor::fromRgba(0xFF656565)));
    layout->addWidget(m_title);
    layout->addSpacing(12);
    layout->addWidget(m_text);
    layout->addStretch(2);
    retranslate();
}

void SectionPlaceholderPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void SectionPlaceholderPage::retranslate() {
    m_title->setText(translate(m_titleKey));
    m_text->setText(translate("section_not_available_yet"));
}
