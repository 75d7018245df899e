#include "presentation/common_widgets/no_elements_placeholder.h"

#include "presentation/constants/app_constants/text_styles.h"

#include <QLabel>

NoElementsPlaceholder::NoElementsPlaceholder(SvgPicture picture, const QString& text, QWidget* parent)
    : SorryPlaceholder(std::move(picture), parent) {
    setObjectName(QStringLiteral("noElementsPlaceholder"));
    // This heading is not translated.
    setHeadingText(QStringLiteral("SORRY"));
    m_text = addLine(TextStyles::avenir20().bold().withWeight(QFont::DemiBold), sideMargin,
                     QStringLiteral("placeholderText"));
    m_text->setText(text);
}

void NoElementsPlaceholder::setText(const QString& text) {
    m_text->setText(text);
}
