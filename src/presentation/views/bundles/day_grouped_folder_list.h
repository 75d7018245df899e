#pragma once

#include "presentation/common_widgets/tile_grid/tile_grid_view.h"

#include <QPointer>
#include <optional>

class DayGroupedFolderModel;
class FolderTileDelegate;
class InfinitePaginationBase;
class LoadFailurePlaceholder;
class NoElementsPlaceholder;
class NoSearchPlaceholder;
class QVBoxLayout;
class TilePictureRequests;

// The scrolling part of a folder screen: the loaded folders as painted tiles grouped by day (a
// TileGridView over a DayGroupedFolderModel), loading further pages as the user scrolls or while
// the view is not yet full (the page loader is attached to it). Above the groups it says why
// there is nothing: the empty list, a search without result, or a page that could not be loaded
// (with a retry); a later page that failed is reported under what was loaded. While the first
// page is on its way it shows nothing. Subclasses own the model and say what opening and
// deleting a folder does.
//
// Folder pictures come at high quality for the tiles on screen and a little beyond. A
// refresh (the loader's refresh()) keeps the place: the same folder stays current and at the
// top, as far as the reloaded pages reach the ones shown before.
//
// Keyboard: the grid is one stop in the Tab chain after chainAfter(); the arrow keys move between
// the tiles across the days, Home and End go to the first and last, Page Up and Page Down by a
// screen; Enter or Space opens, Delete asks to delete where the tile may be deleted.
class DayGroupedFolderList : public TileGridView {
    Q_OBJECT
public:
    enum class State { loading, failure, noResult, empty, list };
    Q_ENUM(State)

    static constexpr int sideMargin = 24;
    static constexpr int placeholderGap = 50;
    static constexpr int groupGap = 20;
    static constexpr int rowGap = 5;
    static constexpr int headingGap = 10;
    static constexpr int openingMillis = 1000;
    // How far beyond the screen pictures are fetched ahead, above and below.
    static constexpr int lookAheadPixels = 400;

    ~DayGroupedFolderList() override;

    State state() const { return m_state; }
    DayGroupedFolderModel* folderModel() const { return m_folders; }
    FolderTileDelegate* folderDelegate() const { return m_delegate; }
    TilePictureRequests* pictures() const { return m_pictures; }
    NoElementsPlaceholder* emptyPlaceholder() const { return m_empty; }
    NoSearchPlaceholder* noSearchPlaceholder() const { return m_noSearch; }
    LoadFailurePlaceholder* failurePlaceholder() const { return m_failure; }

    void chainAfter(QWidget* previous);
    // Brings everything in line with the loader and the owner's state now (the screen also does
    // so on every change it watches).
    void rebuild();

protected:
    explicit DayGroupedFolderList(QWidget* parent = nullptr);

    // The rows to show; call once, from the constructor, before showLoader().
    void showModel(DayGroupedFolderModel* model);
    // The loader whose pages are shown: its state decides the placeholders, its retry is the
    // failure's button, and it watches this view's scrolling. Call once, from the constructor.
    void showLoader(InfinitePaginationBase& loader);

    // Whether anything is loaded, and the search in force (for the no-result text).
    virtual bool hasItems() const = 0;
    virtual bool isSearching() const = 0;
    virtual QString searchText() const = 0;
    // Brings the model in line with the owner's state (leading tile, search, role).
    virtual void syncModel() = 0;
    // What a folder's tile does (`item`: the model's item index; -2 for the create tile).
    virtual void openItem(int item) = 0;
    virtual void askToDeleteItem(int item) = 0;

    void changeEvent(QEvent* event) override;

private:
    void updateState();
    void placeFailure(bool belowGroups);
    void relinkFocusChain();
    void retranslate();
    void onActivated(const QModelIndex& index);
    void onDeleteAsked(const QModelIndex& index);
    void keepPlaceThroughRefresh(bool refresh);
    void continueRestoring();

    QPointer<InfinitePaginationBase> m_loader;
    DayGroupedFolderModel* m_folders = nullptr;
    FolderTileDelegate* m_delegate = nullptr;
    TilePictureRequests* m_pictures = nullptr;
    QWidget* m_stateArea;
    QVBoxLayout* m_stateColumn;
    QWidget* m_footerArea;
    QVBoxLayout* m_footerColumn;
    NoElementsPlaceholder* m_empty;
    NoSearchPlaceholder* m_noSearch;
    LoadFailurePlaceholder* m_failure;
    QPointer<QWidget> m_focusAnchor;
    State m_state = State::loading;
    // Where the grid was when a refresh began, until the reloaded pages reach it.
    std::optional<Place> m_restore;
    int m_restoreRows = 0;
    // The rows already searched for the place: pages only append, so each page is searched once.
    int m_restoreSearched = 0;
};
