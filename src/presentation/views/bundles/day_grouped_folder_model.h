#pragma once

#include "presentation/common_widgets/tile_grid/tile_sections_model.h"
#include "presentation/views/bundles/bundle_tag.h"

#include <QDate>
#include <QDateTime>
#include <QHash>

// The rows of a folder grid: the loaded items grouped by the local day of their last change
// (groups in order of first appearance, items in list order, as DayGroup does), each group a
// heading and its folder tiles; optionally a leading create tile opens the leading day's group,
// which then comes first.
//
// The items stay where their owner keeps them (the page loader's list); the model keeps only
// which item each row shows, and answers every role from the item when asked. A page added to
// the end of the list adds rows at the end (one insert); anything else -- fewer items, another
// list, a day that reappears after others -- regroups the whole list.
class DayGroupedFolderModel : public TileSectionsModel {
    Q_OBJECT
public:
    static constexpr int headingRow = -1;
    static constexpr int leadingRow = -2;

    explicit DayGroupedFolderModel(QObject* parent = nullptr);

    // The owner's list changed (read again through the item accessors).
    void itemsChanged();
    // Shows or hides the leading tile in `day`'s group.
    void setLeadingTile(bool shown, QDate day);
    bool hasLeadingTile() const { return m_leading; }
    // The search whose matches the names show; empty: none.
    void setSearch(const QString& text);
    void setMayDelete(bool mayDelete);
    bool mayDelete() const { return m_mayDelete; }

    QDate sectionDate(int section) const { return m_dates.value(section); }
    // The item a row shows, or headingRow / leadingRow.
    int itemOfRow(int row) const { return m_rowItem.value(row, headingRow); }
    int rowOfKey(const QString& key, int fromRow = 0) const override;

protected:
    virtual qsizetype itemCount() const = 0;
    virtual QDateTime itemTime(qsizetype item) const = 0;
    virtual QString itemKey(qsizetype item) const = 0;
    // The name as shown.
    virtual QString itemName(qsizetype item) const = 0;
    virtual QString itemPicture(qsizetype item) const = 0;
    virtual QList<BundleTag> itemTags(qsizetype) const { return {}; }
    // The text of the leading tile.
    virtual QString leadingText() const = 0;
    // Every role changed for every row (role, search, language).
    void allDataChanged();

    QVariant tileData(int row, int role) const override;
    QVariant headingData(int section, int role) const override;

private:
    void rebuild();
    bool appendFrom(qsizetype first);
    int openSection(QDate day, int atRow);
    void insertLeading(QDate day);
    void removeLeading();
    void shiftSectionsFrom(int section, int rows);

    QList<int> m_rowItem;
    QList<QDate> m_dates;
    QHash<QDate, int> m_sectionOfDay;
    qsizetype m_count = 0;
    QString m_lastKey;
    bool m_leading = false;
    QDate m_leadingDay;
    QString m_search;
    bool m_mayDelete = false;
};
