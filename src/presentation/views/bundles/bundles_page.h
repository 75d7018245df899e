#pragma once

#include "models/modules/bundle/bundle_type.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/filter_controller.h"
#include "presentation/views/home/home_section_page.h"

#include <QPointer>
#include <QWidget>

class AppbarWithSearch;
class BundleFilterPanel;
class BundleTileActions;
class BundlesListWidget;
class FilterToggleButton;

// The bundles of one kind as folder tiles grouped by day: the search bar over the list, the
// filter panel on the right while it is open, and the round filter button. Everything it
// shows lives in the BundleController and FilterController that the home screen registered,
// so the list, the search and the filters survive leaving the screen.
//
// Keyboard: Tab goes search field → refresh → filter button → (the open panel) → the tiles;
// Ctrl+N starts a new bundle; the home screen's Ctrl+F and F5 reach focusSearch() and
// refreshList().
class BundlesPage : public QWidget, public HomeSectionPage {
    Q_OBJECT
public:
    explicit BundlesPage(BundleType type, QWidget* parent = nullptr);
    ~BundlesPage() override;

    void focusSearch() override;
    void refreshList() override;
    // The new-bundle flow, as the create tile and Ctrl+N start it.
    void createBundle();

    BundleType type() const { return m_type; }
    BundleController* controller() const { return m_bundles; }
    FilterController* filterController() const { return m_filter; }
    AppbarWithSearch* appbar() const { return m_appbar; }
    BundlesListWidget* list() const { return m_list; }
    BundleFilterPanel* filterPanel() const { return m_panel; }
    FilterToggleButton* filterButton() const { return m_filterButton; }
    BundleTileActions* actions() const { return m_actions; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyFilterOpen(bool open, bool animated);
    void setUpKeyboard();
    void retranslate();

    BundleType m_type;
    QPointer<BundleController> m_bundles;
    QPointer<FilterController> m_filter;
    BundleTileActions* m_actions = nullptr;
    AppbarWithSearch* m_appbar = nullptr;
    BundlesListWidget* m_list = nullptr;
    BundleFilterPanel* m_panel = nullptr;
    FilterToggleButton* m_filterButton = nullptr;
};
