#pragma once

#include "presentation/views/home/home_section_page.h"

#include <QPointer>
#include <QWidget>

class ActivityFilter;
class AppbarWithSearch;
class FilterMenu;
class RolesFilter;
class RoundIconWidget;
class UsersController;
class UsersListWidget;

// The users section of the home screen: the search bar over the users list, the filter panel
// (last activity, then role) on the right, and the round filter button that opens and closes
// the panel. Everything it shows lives in the UsersController that the home screen registered,
// so the list, the search and the filters survive switching sections.
//
// Keyboard: Tab goes search field → refresh → filter button → (the open panel's controls) →
// the list; Enter in the search field searches, Enter or Space on a button presses it.
class UsersPage : public QWidget, public HomeSectionPage {
    Q_OBJECT
public:
    static constexpr int filterButtonTop = 24;
    static constexpr int filterButtonRight = 152;
    static constexpr int filterButtonSize = 46;
    static constexpr QSize filterIconSize{25, 25};
    static const QColor closedFilterColor;

    explicit UsersPage(QWidget* parent = nullptr);
    ~UsersPage() override;

    void focusSearch() override;
    void refreshList() override;

    UsersController* controller() const;
    AppbarWithSearch* appbar() const { return m_appbar; }
    UsersListWidget* list() const { return m_list; }
    FilterMenu* filterMenu() const { return m_filterMenu; }
    RoundIconWidget* filterButton() const { return m_filterButton; }
    ActivityFilter* activityFilter() const { return m_activity; }
    RolesFilter* rolesFilter() const { return m_roles; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static UsersController& findController(QObject* owner);
    void applyFilterOpen(bool open, bool animated);
    void placeFilterButton();
    void setUpKeyboard();
    void retranslate();

    QPointer<UsersController> m_controller;
    AppbarWithSearch* m_appbar = nullptr;
    UsersListWidget* m_list = nullptr;
    FilterMenu* m_filterMenu = nullptr;
    ActivityFilter* m_activity = nullptr;
    RolesFilter* m_roles = nullptr;
    RoundIconWidget* m_filterButton = nullptr;
    bool m_filterShown = false;
};
