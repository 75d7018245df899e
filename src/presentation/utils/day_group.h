#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <optional>

// One day of a list grouped by the local calendar day of each item's last change: the day, its
// items in list order and whether a leading tile (such as the create tile) opens the group.
//
// Keyed by date, not by the timestamp of midnight: a day that starts or ends a summer-time change
// is still one day.
template <typename Item> struct DayGroup {
    QDate date;
    QList<Item> items;
    bool hasLeadingTile = false;

    bool operator==(const DayGroup&) const = default;

    // Groups in order of first appearance, items in list order. With `leadingDay`, that day's
    // group comes first (also when it has no item) and carries the leading tile. An item without
    // a time goes into a group with an invalid date.
    template <typename TimeOf>
    static QList<DayGroup> of(const QList<Item>& items, TimeOf timeOf, std::optional<QDate> leadingDay = {}) {
        QList<DayGroup> groups;
        QHash<QDate, qsizetype> indexOfDay;
        if (leadingDay) {
            groups.append({*leadingDay, {}, true});
            indexOfDay.insert(*leadingDay, 0);
        }
        for (const Item& item : items) {
            const QDate day = localDay(timeOf(item));
            auto found = indexOfDay.constFind(day);
            if (found == indexOfDay.constEnd()) {
                found = indexOfDay.insert(day, groups.size());
                groups.append({day, {}, false});
            }
            groups[*found].items.append(item);
        }
        return groups;
    }

    // The local calendar day of a server time.
    static QDate localDay(const QDateTime& time) { return time.isValid() ? time.toLocalTime().date() : QDate(); }
};
