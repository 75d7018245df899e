#include "presentation/views/bundles/day_grouped_folder_model.h"

#include "presentation/constants/app_utils/date_time_utils.h"
#include "presentation/localization/localization.h"
#include "presentation/utils/day_group.h"
#include "presentation/views/bundles/folder_tile_roles.h"

#include <algorithm>

namespace {
const QString kLeadingKey = QStringLiteral("add");

QDate dayOf(const QDateTime& time) {
    return DayGroup<int>::localDay(time);
}
} // namespace

DayGroupedFolderModel::DayGroupedFolderModel(QObject* parent) : TileSectionsModel(parent) {}

void DayGroupedFolderModel::itemsChanged() {
    const qsizetype count = itemCount();
    if (count < m_count || (m_count > 0 && itemKey(m_count - 1) != m_lastKey)) {
        rebuild();
    } else if (count > m_count) {
        if (!appendFrom(m_count))
            rebuild();
    } else if (count > 0) {
        allDataChanged(); // an item replaced in place
    }
}

void DayGroupedFolderModel::rebuild() {
    beginResetModel();
    QList<QDate> days;
    QList<QList<int>> members;
    QHash<QDate, int> indexOfDay;
    if (m_leading) {
        days << m_leadingDay;
        members << QList<int>{leadingRow};
        indexOfDay.insert(m_leadingDay, 0);
    }
    const qsizetype count = itemCount();
    for (qsizetype item = 0; item < count; ++item) {
        const QDate day = dayOf(itemTime(item));
        auto found = indexOfDay.constFind(day);
        if (found == indexOfDay.constEnd()) {
            found = indexOfDay.insert(day, int(days.size()));
            days << day;
            members << QList<int>();
        }
        members[*found] << int(item);
    }
    m_rowItem.clear();
    m_rowItem.reserve(count + 2 * days.size());
    m_sections.clear();
    for (qsizetype s = 0; s < days.size(); ++s) {
        Section section;
        section.headingRow = int(m_rowItem.size());
        m_rowItem << headingRow;
        section.firstTileRow = int(m_rowItem.size());
        section.tileCount = int(members[s].size());
        m_rowItem << members[s];
        m_sections << section;
    }
    m_dates = std::move(days);
    m_sectionOfDay = std::move(indexOfDay);
    m_rows = int(m_rowItem.size());
    m_count = count;
    m_lastKey = count > 0 ? itemKey(count - 1) : QString();
    endResetModel();
}

bool DayGroupedFolderModel::appendFrom(qsizetype first) {
    const qsizetype count = itemCount();
    QList<QDate> days;
    days.reserve(count - first);
    // Only a page that continues the last group or opens new ones at the end is appended.
    QDate last = m_dates.isEmpty() ? QDate() : m_dates.last();
    bool anyGroup = !m_dates.isEmpty();
    QHash<QDate, int> opened;
    int added = 0;
    for (qsizetype item = first; item < count; ++item) {
        const QDate day = dayOf(itemTime(item));
        days << day;
        if (anyGroup && day == last) {
            ++added;
            continue;
        }
        if (m_sectionOfDay.contains(day) || opened.contains(day))
            return false;
        opened.insert(day, 0);
        last = day;
        anyGroup = true;
        added += 2;
    }
    beginInsertRows(QModelIndex(), m_rows, m_rows + added - 1);
    for (qsizetype item = first; item < count; ++item) {
        const QDate day = days[item - first];
        if (m_dates.isEmpty() || m_dates.last() != day)
            openSection(day, int(m_rowItem.size()));
        m_rowItem << int(item);
        ++m_sections.last().tileCount;
    }
    m_rows = int(m_rowItem.size());
    m_count = count;
    m_lastKey = itemKey(count - 1);
    endInsertRows();
    return true;
}

int DayGroupedFolderModel::openSection(QDate day, int atRow) {
    Section section;
    section.headingRow = atRow;
    section.firstTileRow = atRow + 1;
    m_rowItem.insert(atRow, headingRow);
    const int index = atRow == 0 ? 0 : int(m_sections.size());
    m_sections.insert(index, section);
    m_dates.insert(index, day);
    if (index == 0) {
        m_sectionOfDay.clear();
        for (qsizetype s = 0; s < m_dates.size(); ++s)
            m_sectionOfDay.insert(m_dates[s], int(s));
    } else {
        m_sectionOfDay.insert(day, index);
    }
    return index;
}

void DayGroupedFolderModel::shiftSectionsFrom(int section, int rows) {
    for (qsizetype s = section; s < m_sections.size(); ++s) {
        m_sections[s].headingRow += rows;
        m_sections[s].firstTileRow += rows;
    }
}

void DayGroupedFolderModel::setLeadingTile(bool shown, QDate day) {
    if (shown == m_leading && (!shown || day == m_leadingDay))
        return;
    if (shown && m_leading) {
        m_leadingDay = day; // a new day began: today's group is another one
        rebuild();
        return;
    }
    if (shown)
        insertLeading(day);
    else
        removeLeading();
}

void DayGroupedFolderModel::insertLeading(QDate day) {
    m_leading = true;
    m_leadingDay = day;
    if (!m_sections.isEmpty() && m_dates.first() == day) {
        const int row = m_sections.first().firstTileRow;
        beginInsertRows(QModelIndex(), row, row);
        m_rowItem.insert(row, leadingRow);
        ++m_sections.first().tileCount;
        shiftSectionsFrom(1, 1);
        m_rows = int(m_rowItem.size());
        endInsertRows();
        return;
    }
    if (m_sectionOfDay.contains(day)) {
        rebuild(); // the day's group stands further down; with the tile it comes first
        return;
    }
    beginInsertRows(QModelIndex(), 0, 1);
    shiftSectionsFrom(0, 2);
    openSection(day, 0);
    m_rowItem.insert(1, leadingRow);
    m_sections.first().tileCount = 1;
    m_rows = int(m_rowItem.size());
    endInsertRows();
}

void DayGroupedFolderModel::removeLeading() {
    m_leading = false;
    if (m_sections.isEmpty())
        return;
    Section& first = m_sections.first();
    if (first.tileCount == 1) {
        beginRemoveRows(QModelIndex(), first.headingRow, first.firstTileRow);
        m_rowItem.remove(first.headingRow, 2);
        m_sections.removeFirst();
        m_dates.removeFirst();
        shiftSectionsFrom(0, -2);
        m_sectionOfDay.clear();
        for (qsizetype s = 0; s < m_dates.size(); ++s)
            m_sectionOfDay.insert(m_dates[s], int(s));
        m_rows = int(m_rowItem.size());
        endRemoveRows();
        return;
    }
    // Without the tile, the day's group keeps its place only when the list starts with it.
    if (m_rowItem.value(first.firstTileRow + 1) != 0) {
        rebuild();
        return;
    }
    const int row = first.firstTileRow;
    beginRemoveRows(QModelIndex(), row, row);
    m_rowItem.remove(row);
    --first.tileCount;
    shiftSectionsFrom(1, -1);
    m_rows = int(m_rowItem.size());
    endRemoveRows();
}

void DayGroupedFolderModel::setSearch(const QString& text) {
    if (text == m_search)
        return;
    m_search = text;
    allDataChanged();
}

void DayGroupedFolderModel::setMayDelete(bool mayDelete) {
    if (mayDelete == m_mayDelete)
        return;
    m_mayDelete = mayDelete;
    allDataChanged();
}

void DayGroupedFolderModel::allDataChanged() {
    if (m_rows > 0)
        Q_EMIT dataChanged(index(0), index(m_rows - 1));
}

int DayGroupedFolderModel::rowOfKey(const QString& key, int fromRow) const {
    for (int row = std::max(fromRow, 0); row < m_rows; ++row) {
        const int item = m_rowItem[row];
        if ((item >= 0 && itemKey(item) == key) || (item == leadingRow && key == kLeadingKey))
            return row;
    }
    return -1;
}

QVariant DayGroupedFolderModel::tileData(int row, int role) const {
    const int item = m_rowItem.value(row, headingRow);
    if (item == leadingRow) {
        switch (role) {
        case FolderTileRoles::kind:
            return int(FolderTileRoles::Kind::create);
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return leadingText();
        case TileRoles::key:
            return kLeadingKey;
        default:
            return {};
        }
    }
    if (item < 0 || item >= itemCount())
        return {};
    switch (role) {
    case FolderTileRoles::kind:
        return int(FolderTileRoles::Kind::folder);
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return itemName(item);
    case Qt::AccessibleDescriptionRole: {
        QStringList states;
        for (const BundleTag& tag : itemTags(item))
            states << translate(tag.textKey());
        return states.join(QStringLiteral(", "));
    }
    case TileRoles::key:
        return itemKey(item);
    case TileRoles::picture:
        return itemPicture(item);
    case FolderTileRoles::searchText:
        return m_search;
    case FolderTileRoles::tags:
        return QVariant::fromValue(itemTags(item));
    case FolderTileRoles::mayDelete:
        return m_mayDelete;
    default:
        return {};
    }
}

QVariant DayGroupedFolderModel::headingData(int section, int role) const {
    const QDate day = m_dates.value(section);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return day.isValid() ? DateTimeUtils::formatLongDate(day) : QString();
    case FolderTileRoles::date:
        return day;
    default:
        return {};
    }
}
