#pragma once

#include "presentation/utils/day_group.h"
#include "presentation/views/bundles/day_group_widget.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <functional>

class FolderWidget;
class InfinitePaginationBase;
class LoadFailurePlaceholder;
class NoElementsPlaceholder;
class NoSearchPlaceholder;
class QVBoxLayout;

// The scrolling part of a folder screen: the loaded folders as tiles grouped by day, loading
// further pages as the user scrolls or while the view is not yet full (the page loader is
// attached to it). Above the groups it says why there is nothing: the empty list, a search
// without result, or a page that could not be loaded (with a retry). While the first page is on
// its way it shows nothing. Subclasses say what the items are and make their tiles.
//
// Keyboard: the tiles are in the Tab chain after chainAfter(); the arrow keys move between them
// across the days, Home and End go to the first and last.
class DayGroupedFolderList : public QScrollArea {
    Q_OBJECT
public:
    enum class State { loading, failure, noResult, empty, list };
    Q_ENUM(State)

    static constexpr int sideMargin = 24;
    static constexpr int placeholderGap = 50;
    static constexpr int groupGap = 20;

    ~DayGroupedFolderList() override;

    State state() const { return m_state; }
    const QList<DayGroupWidget*>& groups() const { return m_groups; }
    QList<FolderWidget*> folderTiles() const;
    // The tiles the keyboard visits, in reading order.
    QList<QWidget*> focusTiles() const;
    NoElementsPlaceholder* emptyPlaceholder() const { return m_empty; }
    NoSearchPlaceholder* noSearchPlaceholder() const { return m_noSearch; }
    LoadFailurePlaceholder* failurePlaceholder() const { return m_failure; }

    void chainAfter(QWidget* previous);
    // Regroups now (the screen also does so on every change it watches).
    void rebuild();

protected:
    explicit DayGroupedFolderList(QWidget* parent = nullptr);

    // The loader whose pages are shown: its state decides the placeholders, its retry is the
    // failure's button, and it watches this view's scrolling. Call once, from the constructor.
    void showLoader(InfinitePaginationBase& loader);

    // Whether anything is loaded, and the search in force (for the no-result text).
    virtual bool hasItems() const = 0;
    virtual bool isSearching() const = 0;
    virtual QString searchText() const = 0;
    // Brings the groups on screen in line with the items (through syncGroups).
    virtual void syncTiles() = 0;

    // Makes the groups on screen match `wanted`. `shown` holds, per group, the items its tiles
    // were made for; groups and tiles that still agree are kept, since pages only add to the
    // end. `makeLeading` makes the leading tile of a group that has one.
    template <typename Item, typename MakeTile>
    void syncGroups(const QList<DayGroup<Item>>& wanted, QList<QList<Item>>& shown, MakeTile makeTile,
                    const std::function<QWidget*()>& makeLeading = {});

    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateState();
    DayGroupWidget* appendGroup(QDate date, QWidget* leading);
    void addTile(DayGroupWidget* group, FolderWidget* tile);
    void dropGroupsFrom(qsizetype index);
    void placeFailure(bool belowGroups);
    void relinkFocusChain();
    void retranslate();

    QPointer<InfinitePaginationBase> m_loader;
    QWidget* m_content;
    QVBoxLayout* m_column;
    QWidget* m_stateArea;
    QVBoxLayout* m_stateColumn;
    NoElementsPlaceholder* m_empty;
    NoSearchPlaceholder* m_noSearch;
    LoadFailurePlaceholder* m_failure;
    QWidget* m_groupArea;
    QVBoxLayout* m_groupColumn;
    QList<DayGroupWidget*> m_groups;
    QPointer<QWidget> m_focusAnchor;
    State m_state = State::loading;
};

template <typename Item, typename MakeTile>
void DayGroupedFolderList::syncGroups(const QList<DayGroup<Item>>& wanted, QList<QList<Item>>& shown,
                                      MakeTile makeTile, const std::function<QWidget*()>& makeLeading) {
    shown.resize(m_groups.size());
    qsizetype kept = 0;
    while (kept < m_groups.size() && kept < wanted.size()) {
        DayGroupWidget* group = m_groups[kept];
        const DayGroup<Item>& model = wanted[kept];
        if (group->date() != model.date || (group->leadingTile() != nullptr) != model.hasLeadingTile)
            break;
        QList<Item>& items = shown[kept];
        qsizetype same = 0;
        while (same < items.size() && same < model.items.size() && items[same] == model.items[same])
            ++same;
        group->truncate(same);
        items.resize(same);
        for (qsizetype i = same; i < model.items.size(); ++i) {
            addTile(group, makeTile(model.items[i]));
            items.append(model.items[i]);
        }
        ++kept;
    }
    dropGroupsFrom(kept);
    shown.resize(kept);
    for (qsizetype i = kept; i < wanted.size(); ++i) {
        const DayGroup<Item>& model = wanted[i];
        DayGroupWidget* group =
            appendGroup(model.date, model.hasLeadingTile && makeLeading ? makeLeading() : nullptr);
        for (const Item& item : model.items)
            addTile(group, makeTile(item));
        shown.append(model.items);
    }
}
