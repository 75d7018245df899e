#pragma once

#include <QDate>
#include <QList>
#include <QWidget>

class QLabel;
class RangeCalendarWidget;
class SimpleButtonWidget;

// The content of the modal date-range dialog: the range calendar over "cancel" and "ok".
// "ok" closes the dialog with the picked days (QList<QDate>, one or two in calendar order);
// "cancel" and Escape close it without a result.
class CalendarRangeDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int cornerRadius = 15;
    static const QColor cancelColor;

    CalendarRangeDialog(QDate start, QDate end, QDate today, QWidget* parent = nullptr);

    RangeCalendarWidget* calendar() const { return m_calendar; }
    SimpleButtonWidget* cancelButton() const { return m_cancel; }
    SimpleButtonWidget* okButton() const { return m_ok; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();
    void cancel();
    void confirm();

    RangeCalendarWidget* m_calendar;
    SimpleButtonWidget* m_cancel;
    SimpleButtonWidget* m_ok;
};
