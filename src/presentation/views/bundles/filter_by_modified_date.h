#pragma once

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QList>
#include "presentation/views/bundles/bundle_filter_section.h"

class DateSelectButton;
class QLabel;

// The modified-date section of the bundle filter panel: a button that opens the range
// calendar, and under it the picked days. The calendar opens on the range picked last; before
// the first pick, on the five days up to the moment the section was made.
class FilterByModifiedDate : public BundleFilterSection {
    Q_OBJECT
public:
    static constexpr qint64 defaultRangeSeconds = 432000;
    static const QString buttonText;

    FilterByModifiedDate(FilterController& filter, BundleController& bundles, QWidget* parent = nullptr);

    // Opens the calendar and takes over what it is closed with; completes when it has closed.
    QCoro::Task<> openCalendar();
    // The range the calendar opens on next: start and end.
    QList<QDate> nextInitialRange() const { return m_lastRange; }

    DateSelectButton* selectButton() const { return m_button; }
    QLabel* startLabel() const { return m_start; }
    QLabel* toLabel() const { return m_to; }
    QLabel* endLabel() const { return m_end; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void retranslate();

    QList<QDate> m_lastRange;
    DateSelectButton* m_button;
    QLabel* m_start;
    QLabel* m_to;
    QLabel* m_end;
};
