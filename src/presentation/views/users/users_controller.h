#pragma once

#include "core/controller.h"
#include "core/observable.h"
#include "domain/modules/user/usecases/get_users_params.h"
#include "models/modules/user/user_entity.h"
#include "presentation/utils/infinite_pagination.h"
#include "presentation/views/users/slider_settle_timer.h"

#include <QCoroTask>
#include <QMap>
#include <memory>

class ServiceRegistry;
class TextEditingController;
class UpdateUserUseCase;
class GetUsersUseCase;

// How UsersController::filterUsers merges a new filter into the one in force.
struct UsersFilterOptions {
    bool maintainOldRoles = false;
    bool resetDateFilters = false;
};

// The users list of the home screen: its paged loader (20 a page), the search, the role and
// activity filters and the filter panel's state. Lives as long as the home screen, so the
// list and the filters survive switching sections.
class UsersController : public Controller {
    Q_OBJECT
public:
    static constexpr int allRolesRow = 0;
    // The rows of the role list: "all", then one row per role in the order of UserRole.
    static constexpr int roleRowCount = 4;
    // The role a row stands for; none for the "all" row (and for rows that do not exist).
    static std::optional<UserRole> roleOfRow(int row);
    // The translation key of a row's label.
    static QString roleRowKey(int row);

    explicit UsersController(ServiceRegistry& services, QObject* parent = nullptr);
    ~UsersController() override;

    using FilterOptions = UsersFilterOptions;

    // Merges `params` into the loader's filter and reloads from page 1: a given search, date or
    // role replaces the old one; an absent search keeps the old one; absent dates keep the old
    // ones unless resetDateFilters; an absent role keeps the old one only with maintainOldRoles.
    QCoro::Task<> filterUsers(GetUsersParams params, FilterOptions options = {});
    // Row 0 clears the role filter (search and dates stay); any other row filters by `role`.
    QCoro::Task<> onFilterButtonPress(UserRole role, int row);
    // Sends the change; the outcome is the caller's (the editor reports failures).
    QCoro::Task<VoidResult> updateUser(UserEntity user);

    // The search bar: a non-empty text searches, keeping the role and the dates; refresh
    // reloads with the filter unchanged; a field emptied after a search drops the search.
    QCoro::Task<> search(QString text);
    QCoro::Task<> refresh();
    QCoro::Task<> onSearchFieldChanged(QString text);

    // The role section: choosing a row (0 = all) and its reset mark.
    QCoro::Task<> chooseRoleRow(int row);
    QCoro::Task<> resetRoleFilter();

    // The activity section. A thumb moved: the values are kept at once, the filter follows
    // when the slider has settled (SliderSettleTimer), with the whole steps of both thumbs.
    void moveActivityRange(double start, double end);
    // Filters by the range between two steps (start the newer, end the older).
    QCoro::Task<> applyActivityRange(int startStep, int endStep);
    // Drops the dates (the role stays) and puts the thumbs back to the ends.
    QCoro::Task<> resetActivityFilter();
    const SliderSettleTimer& sliderSettleTimer() const { return m_settle; }

    void toggleFilter() { isFilterOpen.set(!isFilterOpen.get()); }

    InfinitePagination<UserEntity, GetUsersParams>& infinitePagination() { return *m_pagination; }

    // The role row marked in the role list.
    Observable<int> selectedRoleRow{allRolesRow};
    QString searchText;
    TextEditingController* searchController() const { return m_searchController; }
    Observable<bool> isSearching{false};
    bool isActivityFilterActive = false;
    bool isRoleFilterActive = false;
    double sliderStart = 0;
    double sliderEnd = 10;
    Observable<bool> isFilterOpen{false};

Q_SIGNALS:
    // isRoleFilterActive, isActivityFilterActive, sliderStart or sliderEnd changed.
    void filterSectionsChanged();

private:
    std::shared_ptr<UpdateUserUseCase> m_updateUser;
    std::unique_ptr<InfinitePagination<UserEntity, GetUsersParams>> m_pagination;
    TextEditingController* m_searchController;
    SliderSettleTimer m_settle;
};
