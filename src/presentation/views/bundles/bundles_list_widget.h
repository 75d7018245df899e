#pragma once

#include "models/modules/bundle/bundle_entity.h"
#include "presentation/views/bundles/day_grouped_folder_list.h"

#include <QPointer>

class BundleController;
class BundleFolderModel;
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

    BundleFolderModel* bundleModel() const { return m_model; }

protected:
    bool hasItems() const override;
    bool isSearching() const override;
    QString searchText() const override;
    void syncModel() override;
    void openItem(int item) override;
    void askToDeleteItem(int item) override;

private:
    bool showsCreateTile() const;
    void applyRole();

    QPointer<BundleController> m_bundles;
    QPointer<FilterController> m_filter;
    BundleTileActions& m_actions;
    BundleFolderModel* m_model;
    bool m_superAdmin = false;
};
