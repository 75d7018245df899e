#include "presentation/views/bundles/bundle_window_placeholder.h"

#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

BundleWindowPlaceholder::BundleWindowPlaceholder(QString bundleName, QWidget* parent)
    : QWidget(parent), m_bundleName(std::move(bundleName)) {
    setObjectName(QStringLiteral("bundleWindowPlaceholder"));
    auto* column = new QVBoxLayout(this);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("bundleWindowPlaceholderText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    TextStyles::apply(m_text, TextStyles::avenir20().withColor(QColor::fromRgba(0xFF656565)));
    column->addStretch(1);
    column->addWidget(m_text);
    column->addStretch(1);
    retranslate();
}

void BundleWindowPlaceholder::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void BundleWindowPlaceholder::retranslate() {
    m_text->setText(translate("bundle_pictures_coming"));
}
