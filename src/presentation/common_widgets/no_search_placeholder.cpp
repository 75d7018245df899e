#include "presentation/common_widgets/no_search_placeholder.h"

#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"

#include <QEvent>
#include <QLabel>

const QColor NoSearchPlaceholder::searchedColor = AppColors::accentYellow;

NoSearchPlaceholder::NoSearchPlaceholder(QString searchedText, QString mainLine, QString hintLine,
                                         SvgPicture picture, QWidget* parent)
    : SorryPlaceholder(std::move(picture), parent) {
    setObjectName(QStringLiteral("noSearchPlaceholder"));
    setHeadingText(translate("sorry"));
    m_main =
        addLine(TextStyles::avenir20().bold().withWeight(QFont::DemiBold), 0, QStringLiteral("mainLine"));
    // The searched text is the user's: it is shown as text, never read as markup.
    m_main->setTextFormat(Qt::RichText);
    m_hint = addLine(TextStyles::avenir12().withWeight(QFont::ExtraBold), hintSideMargin,
                     QStringLiteral("hintLine"));
    m_hint->setTextFormat(Qt::PlainText);
    setTexts(searchedText, mainLine, hintLine);
}

void NoSearchPlaceholder::setTexts(const QString& searchedText, const QString& mainLine,
                                   const QString& hintLine) {
    m_main->setText(QStringLiteral("%1 <span style=\"color:%2\">&quot;%3&quot;</span>.")
                        .arg(mainLine.toHtmlEscaped(), searchedColor.name(), searchedText.toHtmlEscaped()));
    m_hint->setText(hintLine);
}

void NoSearchPlaceholder::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        setHeadingText(translate("sorry"));
    QWidget::changeEvent(event);
}
