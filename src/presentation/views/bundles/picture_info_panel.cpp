#include "presentation/views/bundles/picture_info_panel.h"

#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/constants/app_utils/date_time_utils.h"
#include "presentation/localization/localization.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
const QColor panelGrey = QColor::fromRgba(0xFFF2F2F2);
constexpr int kPadding = 16;
constexpr int kRadius = 16;

QLabel* line(const TextStyle& style, const char* name) {
    auto* label = new QLabel;
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    TextStyles::apply(label, style);
    return label;
}
} // namespace

PictureInfoPanel::PictureInfoPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pictureInfoPanel"));
    m_dateTitle = line(TextStyles::avenir14().bold(), "infoDateTitle");
    m_dateValue = line(TextStyles::avenir14(), "infoDateValue");
    m_employeeTitle = line(TextStyles::avenir14().bold(), "infoEmployeeTitle");
    m_employeeValue = line(TextStyles::avenir14(), "infoEmployeeValue");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(4);
    layout->addWidget(m_dateTitle);
    layout->addWidget(m_dateValue);
    layout->addSpacing(8);
    layout->addWidget(m_employeeTitle);
    layout->addWidget(m_employeeValue);
    setFixedWidth(panelWidth);
    retranslate();
}

void PictureInfoPanel::setPicture(const PictureEntity& picture) {
    m_dateValue->setText(picture.createdAt ? DateTimeUtils::formatDateTimeUI(*picture.createdAt) : QString());
    m_employeeValue->setText(picture.username.value_or(QString()));
}

void PictureInfoPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void PictureInfoPanel::retranslate() {
    m_dateTitle->setText(translate("date") + QLatin1Char(':'));
    m_employeeTitle->setText(translate("employee") + QLatin1Char(':'));
}

void PictureInfoPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(panelGrey);
    painter.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
}
