#pragma once

#include <QCalendarWidget>
#include <QDate>
#include <QList>

// A month calendar that picks a range of days: the first pick sets the start, the second the
// end, a third starts over. Mouse clicks pick; from the keyboard the arrows move the cursor day
// and Enter or Space picks it. The range is drawn grey with white bold numbers.
class RangeCalendarWidget : public QCalendarWidget {
    Q_OBJECT
public:
    static const QColor rangeColor;
    static const QColor weekendColor;
    static const QColor cursorColor;
    static const QDate markedDay;

    // `start` and `end` are the range shown at first (end may equal start); `today` fixes the
    // last selectable day (1 January, 50 years on).
    RangeCalendarWidget(QDate start, QDate end, QDate today, QWidget* parent = nullptr);

    // Picks a day as a tap on it would.
    void pick(QDate day);
    // The selection in calendar order: one day, or the start and the end.
    QList<QDate> pickedDays() const;
    bool isInRange(QDate day) const;
    // The next pick sets the end (a start was picked alone).
    bool awaitsEnd() const { return m_awaitingEnd; }
    // The grid of days, which has the keyboard focus.
    QWidget* dayGrid() const { return m_grid; }

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void styleNavigationBar();

    QDate m_start;
    QDate m_end;
    bool m_awaitingEnd = false;
    QWidget* m_grid = nullptr;
};
