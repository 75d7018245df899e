#include "presentation/views/bundles/range_calendar_widget.h"

#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"

#include <QAbstractItemView>
#include <QIcon>
#include <QPixmap>
#include <QToolButton>
#include <QKeyEvent>
#include <QPainter>
#include <QTextCharFormat>

namespace {
constexpr int kArrowSize = 16;
} // namespace

const QColor RangeCalendarWidget::rangeColor = AppColors::midGrey;
const QColor RangeCalendarWidget::weekendColor = AppColors::darkGrey;
const QColor RangeCalendarWidget::cursorColor = AppColors::paleGrey;
const QDate RangeCalendarWidget::markedDay = QDate(2021, 1, 25);

RangeCalendarWidget::RangeCalendarWidget(QDate start, QDate end, QDate today, QWidget* parent)
    : QCalendarWidget(parent), m_start(std::min(start, end)), m_end(std::max(start, end)) {
    setObjectName(QStringLiteral("rangeCalendar"));
    setFirstDayOfWeek(Qt::Monday);
    setDateRange(QDate(1970, 1, 1), QDate(today.year() + 50, 1, 1));
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setGridVisible(false);

    QTextCharFormat weekend;
    weekend.setForeground(weekendColor);
    weekend.setFontWeight(QFont::DemiBold);
    setWeekdayTextFormat(Qt::Saturday, weekend);
    setWeekdayTextFormat(Qt::Sunday, weekend);
    QTextCharFormat marked;
    marked.setForeground(QColor(Qt::red));
    marked.setFontWeight(QFont::Bold);
    marked.setFontUnderline(true);
    setDateTextFormat(markedDay, marked);

    // The keyboard cursor must not look like the picked range, which is drawn separately.
    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, cursorColor);
    colours.setColor(QPalette::HighlightedText, Qt::black);
    setPalette(colours);

    styleNavigationBar();

    setSelectedDate(m_end);
    connect(this, &QCalendarWidget::clicked, this, &RangeCalendarWidget::pick);
    // The day grid is QCalendarWidget's only item view (an internal child, like the bar above);
    // without it the calendar still works with the mouse, only Enter and Space no longer pick.
    m_grid = findChild<QAbstractItemView*>();
    if (m_grid) {
        m_grid->installEventFilter(this);
        setFocusProxy(m_grid);
    }
}

void RangeCalendarWidget::styleNavigationBar() {
    // QCalendarWidget offers no API for its navigation bar or arrows: they are found by the
    // object names Qt gives them internally ("qt_calendar_navigationbar", "qt_calendar_prevmonth",
    // "qt_calendar_nextmonth", unchanged from Qt 5 through 6.4). A Qt that renames them leaves
    // the bar in its default colours and arrows, nothing worse: every lookup is checked.
    // The bar takes the application's highlight colour by default; the dialog is white and black.
    if (auto* bar = findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"))) {
        QPalette plain = bar->palette();
        plain.setColor(bar->backgroundRole(), Qt::white);
        plain.setColor(QPalette::ButtonText, Qt::black);
        plain.setColor(QPalette::WindowText, Qt::black);
        bar->setPalette(plain);
        for (QToolButton* button : bar->findChildren<QToolButton*>())
            button->setPalette(plain);
    }
    const QSize arrowSize(kArrowSize, kArrowSize);
    if (auto* previous = findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth")))
        previous->setIcon(QIcon(QPixmap::fromImage(AppSvg::backIcon(Qt::black).render(arrowSize))));
    if (auto* next = findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth")))
        next->setIcon(QIcon(QPixmap::fromImage(AppSvg::right().render(arrowSize))));
}

void RangeCalendarWidget::pick(QDate day) {
    if (!day.isValid() || day < minimumDate() || day > maximumDate())
        return;
    if (m_awaitingEnd) {
        // A range runs forwards whichever end was picked first.
        m_end = std::max(m_start, day);
        m_start = std::min(m_start, day);
        m_awaitingEnd = false;
    } else {
        m_start = day;
        m_end = day;
        m_awaitingEnd = true;
    }
    updateCells();
}

QList<QDate> RangeCalendarWidget::pickedDays() const {
    if (m_start == m_end)
        return {m_start};
    return {m_start, m_end};
}

bool RangeCalendarWidget::isInRange(QDate day) const {
    return day.isValid() && day >= m_start && day <= m_end;
}

void RangeCalendarWidget::paintCell(QPainter* painter, const QRect& rect, QDate date) const {
    if (!isInRange(date)) {
        QCalendarWidget::paintCell(painter, rect, date);
        return;
    }
    painter->save();
    painter->fillRect(rect, rangeColor);
    QFont bold = font();
    bold.setBold(true);
    bold.setUnderline(date == markedDay);
    painter->setFont(bold);
    painter->setPen(Qt::white);
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    painter->restore();
}

bool RangeCalendarWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space) {
            pick(selectedDate());
            return true;
        }
    }
    return QCalendarWidget::eventFilter(watched, event);
}
