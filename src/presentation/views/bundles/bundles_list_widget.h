#pragma once

#include "models/modules/bundle/bundle_entity.h"
#include "presentation/views/bundles/day_grouped_folder_list.h"

#include <QList>
#include <QPointer>

class BundleController;
class BundleTileActions;
class FilterController;

// The bundles screen's list: the loaded bundles as folder tiles grouped by day, newest first,
// with their state tags. Without search and filter, today's group starts with the create tile.
// Enter opens a bundle, Delete asks to delete it (super administrators).
class BundlesListWidget : public DayGroupedFolderList {
    Q_OBJECT
public:
    BundlesListWidget(BundleController& bundles, FilterController& filter, BundleTileActions& actions,
                      QWidget* parent = nullptr);
    ~BundlesListWidget() override;

protected:
    bool hasItems() const override;
    bool isSearching() const override;
    QString searchText() const override;
    void syncTiles() override;

private:
    bool showsCreateTile() const;
    FolderWidget* makeTile(const BundleEntity& bundle);
    void applyRole();

    QPointer<BundleController> m_bundles;
    QPointer<FilterController> m_filter;
    BundleTileActions& m_actions;
    // Per group on screen, the bundles its tiles show.
    QList<QList<BundleEntity>> m_shown;
    bool m_superAdmin = false;
};
