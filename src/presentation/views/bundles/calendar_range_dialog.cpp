#include "presentation/views/bundles/calendar_range_dialog.h"

#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/localization/localization.h"
#include "presentation/views/bundles/range_calendar_widget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int kPadding = 16;
constexpr int kButtonWidth = 130;
constexpr QSize kCalendarSize(340, 260);
} // namespace

const QColor CalendarRangeDialog::cancelColor = AppColors::midGrey;

CalendarRangeDialog::CalendarRangeDialog(QDate start, QDate end, QDate today, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("calendarRangeDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kPadding);
    m_calendar = new RangeCalendarWidget(start, end, today, this);
    m_calendar->setMinimumSize(kCalendarSize);
    column->addWidget(m_calendar, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(kPadding);
    buttons->addStretch(1);
    m_cancel = new SimpleButtonWidget(
        {.onTap = [this] { cancel(); }, .color = cancelColor, .textColor = Qt::white, .width = kButtonWidth}, this);
    m_cancel->setObjectName(QStringLiteral("calendarCancel"));
    m_ok = new SimpleButtonWidget(
        {.onTap = [this] { confirm(); }, .color = Qt::black, .textColor = Qt::white, .width = kButtonWidth}, this);
    m_ok->setObjectName(QStringLiteral("calendarOk"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);
    column->addLayout(buttons);

    // Escape pressed on the day grid is the dialog's, not the calendar's.
    if (m_calendar->dayGrid())
        m_calendar->dayGrid()->installEventFilter(this);
    retranslate();
}

void CalendarRangeDialog::cancel() { AppDialogs::close(this); }

void CalendarRangeDialog::confirm() { AppDialogs::close(this, QVariant::fromValue(m_calendar->pickedDays())); }

void CalendarRangeDialog::paintEvent(QPaintEvent*) {
    // The dialog's own card, drawn over the frame behind it, gives the smaller corners.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(card, Qt::white);
}

void CalendarRangeDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_calendar->setFocus(Qt::OtherFocusReason);
}

bool CalendarRangeDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        cancel();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CalendarRangeDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void CalendarRangeDialog::retranslate() {
    m_cancel->setLabel(translate("cancel"));
    m_ok->setLabel(translate("ok"));
}
