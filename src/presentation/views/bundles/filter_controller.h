#pragma once

#include "core/controller.h"
#include "core/observable.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

class BundleController;
class TextEditingController;

// The filter panel of the bundles screen. The sections edit these fields; apply() hands them to
// the bundle list, and a section's reset applies at once, so the panel always shows what the
// list is filtered by. Lives as long as the home screen.
class FilterController : public Controller {
    Q_OBJECT
public:
    explicit FilterController(QObject* parent = nullptr);
    ~FilterController() override;

    // Replaces every condition of the list by what the panel holds (a cleared section removes
    // its condition; the search stays) and reloads.
    void apply(BundleController& bundles);

    // Section resets: clear the section and reload the list without that condition.
    void resetCount(BundleController& bundles);
    void resetOnlyBroken(BundleController& bundles);
    void resetDates(BundleController& bundles);

    void toggleOnlyBroken() { onlyBroken.set(onlyBroken.get() ? std::nullopt : std::optional<bool>(true)); }
    // Takes over the days picked in the calendar, in picking order (one or two); none changes
    // nothing.
    void takePickedRange(const QList<QDate>& days);

    TextEditingController* countFromController() const { return m_countFrom; }
    TextEditingController* countToController() const { return m_countTo; }

    Observable<bool> isCountFilterActive{false};
    Observable<std::optional<bool>> onlyBroken;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<QString> startDateText; // "dd.MM.yyyy"
    std::optional<QString> endDateText;
    Observable<bool> isDateFilterActive{false};
    Observable<bool> isFilterOpen{false};
    Observable<bool> hasActiveFilters{false};

Q_SIGNALS:
    // startDate, endDate or their texts changed.
    void datesChanged();

private:
    TextEditingController* m_countFrom;
    TextEditingController* m_countTo;
};
