#pragma once

#include <QAbstractListModel>
#include <QList>

// What a TileGridView shows: a flat list of rows in sections, each section a heading row (when
// it has one) followed by its tile rows, so that every row's place follows from the sections
// alone. Subclasses keep `sections` in step with their rows (set before the end of every insert,
// removal or reset) and answer data() for both kinds of row; a heading is enabled but cannot be
// selected or become current.
class TileSectionsModel : public QAbstractListModel {
    Q_OBJECT
public:
    struct Section {
        int headingRow = -1; // -1: no heading
        int firstTileRow = 0;
        int tileCount = 0;
        bool operator==(const Section&) const = default;
    };

    using QAbstractListModel::QAbstractListModel;

    const QList<Section>& sections() const { return m_sections; }
    // The section `row` belongs to (its heading or one of its tiles), -1 outside.
    int sectionOfRow(int row) const;
    bool isHeadingRow(int row) const;
    // The row of a section's tile.
    int rowOf(int section, int tile) const;
    // The first tile row from `fromRow` on whose TileRoles::key is `key`, -1 when none.
    virtual int rowOfKey(const QString& key, int fromRow = 0) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role) const override;

protected:
    // The data of a tile row and of a heading row; the heading role is answered here.
    virtual QVariant tileData(int row, int role) const = 0;
    virtual QVariant headingData(int section, int role) const = 0;

    QList<Section> m_sections;
    int m_rows = 0;
};
