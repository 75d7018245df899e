#pragma once

#include "models/modules/bundle/bundle_entity.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QScrollArea>

class BundleController;
class BundleDayGroupWidget;
class BundleTileActions;
class FilterController;
class FolderWidget;
class LoadFailurePlaceholder;
class NoElementsPlaceholder;
class NoSearchPlaceholder;
class QVBoxLayout;

// The scrolling part of the bundles screen: the loaded bundles as folder tiles grouped by day,
// newest first, loading further pages as the user scrolls or while the view is not yet full
// (the controller's loader is attached to it). Above the groups it says why there is nothing:
// the empty list, a search without result, or a page that could not be loaded (with a retry).
// Without search and filter, today's group starts with the create tile. While the first page
// is on its way it shows nothing.
//
// Keyboard: the tiles are in the Tab chain after chainAfter(); the arrow keys move between
// them across the days, Home and End go to the first and last; Enter opens, Delete asks to
// delete.
class BundlesListWidget : public QScrollArea {
    Q_OBJECT
public:
    enum class State { loading, failure, noResult, empty, list };
    Q_ENUM(State)

    static constexpr int sideMargin = 24;
    static constexpr int placeholderGap = 50;
    static constexpr int groupGap = 20;

    BundlesListWidget(BundleController& bundles, FilterController& filter, BundleTileActions& actions,
                      QWidget* parent = nullptr);
    ~BundlesListWidget() override;

    State state() const { return m_state; }
    const QList<BundleDayGroupWidget*>& groups() const { return m_groups; }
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
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool isSuperAdmin() const;
    bool showsCreateTile() const;
    void updateState();
    void syncGroups();
    FolderWidget* makeTile(const BundleEntity& bundle);
    void applyRole();
    void placeFailure(bool belowGroups);
    void relinkFocusChain();
    void retranslate();

    QPointer<BundleController> m_bundles;
    QPointer<FilterController> m_filter;
    BundleTileActions& m_actions;
    QWidget* m_content;
    QVBoxLayout* m_column;
    QWidget* m_stateArea;
    QVBoxLayout* m_stateColumn;
    NoElementsPlaceholder* m_empty;
    NoSearchPlaceholder* m_noSearch;
    LoadFailurePlaceholder* m_failure;
    QWidget* m_groupArea;
    QVBoxLayout* m_groupColumn;
    QList<BundleDayGroupWidget*> m_groups;
    QPointer<QWidget> m_focusAnchor;
    bool m_superAdmin = false;
    State m_state = State::loading;
};
