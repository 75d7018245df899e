#include "presentation/views/bundles/media_intake_prompt_widget.h"

#include "presentation/common_widgets/svg_icon_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"

#include <QEvent>
#include <QLabel>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

const QColor MediaIntakePromptWidget::bundleNameColor = AppColors::accentYellow;

namespace {
const QColor kParagraphColor = AppColors::darkGrey;
constexpr int kGap = 16;
} // namespace

MediaIntakePromptWidget::MediaIntakePromptWidget(SvgPicture picture, Texts texts, QString bundleName,
                                                 QWidget* parent)
    : QWidget(parent), m_texts(texts), m_bundleName(std::move(bundleName)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGap);
    column->addStretch(1);
    column->addWidget(new SvgIconWidget(std::move(picture), pictureSize, this), 0, Qt::AlignHCenter);

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("intakeHeading"));
    m_heading->setAlignment(Qt::AlignCenter);
    TextStyles::apply(m_heading, TextStyles::avenir40().bold().withColor(m_texts.headingColor));
    column->addWidget(m_heading);

    m_paragraph = new QLabel(this);
    m_paragraph->setObjectName(QStringLiteral("intakeParagraph"));
    m_paragraph->setAlignment(Qt::AlignCenter);
    m_paragraph->setWordWrap(true);
    m_paragraph->setTextFormat(Qt::RichText);
    TextStyles::apply(m_paragraph, TextStyles::avenir20().withColor(kParagraphColor));
    column->addWidget(m_paragraph);
    column->addStretch(1);
    retranslate();
}

QString MediaIntakePromptWidget::paragraphText() const {
    return QTextDocumentFragment::fromHtml(m_paragraph->text()).toPlainText();
}

void MediaIntakePromptWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void MediaIntakePromptWidget::retranslate() {
    m_heading->setText(translate(m_texts.heading).toUpper());
    // The bundle name is typed by the user: escaped, so that it is shown and never read as markup.
    const QString name = QStringLiteral("<span style=\"color:%1\">&quot;%2&quot;</span>")
                             .arg(bundleNameColor.name(), m_bundleName.toHtmlEscaped());
    m_paragraph->setText(translate(m_texts.beforeName).toHtmlEscaped() + QLatin1Char(' ') + name +
                         QStringLiteral(" <br>") + translate(m_texts.afterBreak).toHtmlEscaped() +
                         QLatin1Char('.'));
}
