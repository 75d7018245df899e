#include "presentation/common_widgets/tile_grid/tile_sections_model.h"

#include "presentation/common_widgets/tile_grid/tile_roles.h"

#include <algorithm>

int TileSectionsModel::sectionOfRow(int row) const {
    if (row < 0 || row >= m_rows || m_sections.isEmpty())
        return -1;
    // The last section that starts at or before `row` (a heading starts its section).
    const auto after = std::upper_bound(m_sections.cbegin(), m_sections.cend(), row,
                                        [](int value, const Section& section) {
                                            const int start =
                                                section.headingRow >= 0 ? section.headingRow : section.firstTileRow;
                                            return value < start;
                                        });
    const int index = int(after - m_sections.cbegin()) - 1;
    if (index < 0)
        return -1;
    const Section& section = m_sections.at(index);
    return row < section.firstTileRow + section.tileCount || row == section.headingRow ? index : -1;
}

bool TileSectionsModel::isHeadingRow(int row) const {
    const int section = sectionOfRow(row);
    return section >= 0 && m_sections.at(section).headingRow == row;
}

int TileSectionsModel::rowOf(int section, int tile) const {
    if (section < 0 || section >= m_sections.size())
        return -1;
    const Section& part = m_sections.at(section);
    return tile >= 0 && tile < part.tileCount ? part.firstTileRow + tile : -1;
}

int TileSectionsModel::rowOfKey(const QString& key, int fromRow) const {
    for (int row = std::max(fromRow, 0); row < m_rows; ++row)
        if (!isHeadingRow(row) && tileData(row, TileRoles::key).toString() == key)
            return row;
    return -1;
}

int TileSectionsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

Qt::ItemFlags TileSectionsModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return isHeadingRow(index.row()) ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant TileSectionsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    const int section = sectionOfRow(index.row());
    if (section < 0)
        return {};
    const bool heading = m_sections.at(section).headingRow == index.row();
    if (role == TileRoles::heading)
        return heading;
    return heading ? headingData(section, role) : tileData(index.row(), role);
}
