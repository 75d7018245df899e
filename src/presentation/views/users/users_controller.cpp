/*
 * Turns the choices made in the search bar, the role list and the activity slider into one set of
 * request parameters for the paged users loader. The search, role and date actions end in
 * filterUsers, which merges the new choice into the parameters in force and resets the loader.
 * Flags and rows that the views watch are kept beside those parameters and have to be kept in step
 * with them. Methods that touch members after a co_await hold a QPointer to the controller,
 * because it may be gone by the time they resume.
 */
#include "presentation/views/users/users_controller.h"

#include "core/service_registry.h"
#include "domain/modules/user/usecases/get_users_use_case.h"
#include "domain/modules/user/usecases/update_user_use_case.h"
#include "presentation/common_widgets/text_editing_controller.h"
#include "presentation/utils/filter_utils.h"

#include <QPointer>

namespace {
constexpr int kUsersPerPage = 20;
} // namespace

// Row 0 and rows out of range both give nullopt, so a caller that needs a role has to bring a
// fallback, as chooseRoleRow does.
std::optional<UserRole> UsersController::roleOfRow(int row) {
    switch (row) {
    case 1:
        return UserRole::SUPER_ADMIN;
    case 2:
        return UserRole::ADMIN;
    case 3:
        return UserRole::USER;
    default:
        return std::nullopt;
    }
}

QString UsersController::roleRowKey(int row) {
    switch (row) {
    case 1:
        return QStringLiteral("supervisor");
    case 2:
        return QStringLiteral("admin");
    case 3:
        return QStringLiteral("user");
    default:
        return QStringLiteral("all");
    }
}

UsersController::UsersController(ServiceRegistry& services, QObject* parent)
    : Controller(parent), m_updateUser(services.get<UpdateUserUseCase>()),
      m_searchController(new TextEditingController({}, this)) {
    // Captured by value in the loader's callback, so the use case lives at least as long as the
    // loader that calls it.
    std::shared_ptr<GetUsersUseCase> getUsers = services.get<GetUsersUseCase>();
    // The first page is asked for here: the list starts loading when the home screen opens.
    m_pagination = std::make_unique<InfinitePagination<UserEntity, GetUsersParams>>(
        [getUsers](GetUsersParams params, InfinitePaginationParams page) {
            return getUsers->call(std::move(params), page);
        },
        GetUsersParams{}, kUsersPerPage);
    // The thumbs move in fractions but the filter works in whole steps, and the casts cut off the
    // rest: thumbs at 2.7 and 7.9 filter by steps 2 and 7.
    connect(&m_settle, &SliderSettleTimer::settled, this,
            [this] { applyActivityRange(int(sliderStart), int(sliderEnd)); });
}

UsersController::~UsersController() = default;

QCoro::Task<> UsersController::filterUsers(GetUsersParams params, FilterOptions options) {
    // A reference to the live parameters, so the merge is built in a separate object and moved
    // over them only after the last old value has been read.
    const GetUsersParams& old = m_pagination->params;
    GetUsersParams merged;
    merged.search = params.search ? params.search : old.search;
    merged.startDate =
        params.startDate ? params.startDate : (options.resetDateFilters ? std::nullopt : old.startDate);
    merged.endDate =
        params.endDate ? params.endDate : (options.resetDateFilters ? std::nullopt : old.endDate);
    // Unlike the search and the dates, the role is dropped by default. Filtering by a search alone
    // while ADMIN is in force keeps ADMIN only with maintainOldRoles.
    merged.role = params.role ? params.role : (options.maintainOldRoles ? old.role : std::nullopt);
    m_pagination->params = std::move(merged);
    // Comes after the new parameters are stored, so that the reload uses them. The page is not
    // awaited: the task ends once the reset has been called, not when the users have arrived.
    m_pagination->reset();
    co_return;
}

QCoro::Task<> UsersController::onFilterButtonPress(UserRole role, int row) {
    QPointer<UsersController> self(this);
    // The default options carry no maintainOldRoles, and together with an absent role this clears
    // the role filter. The `role` argument is ignored on this path.
    if (row == allRolesRow) {
        GetUsersParams everyRole;
        co_await filterUsers(everyRole);
    } else {
        GetUsersParams byRole;
        byRole.role = role;
        FilterOptions options{.maintainOldRoles = true};
        co_await filterUsers(byRole, options);
    }
    if (!self)
        co_return;
    selectedRoleRow.set(row);
}

QCoro::Task<VoidResult> UsersController::updateUser(UserEntity user) {
    return m_updateUser->call(std::move(user));
}

QCoro::Task<> UsersController::search(QString text) {
    // Submitting an empty field does nothing here; dropping a search is the work of
    // onSearchFieldChanged.
    if (text.isEmpty())
        co_return;
    // Raised before the reload, so that an answer without rows shows as a search without result
    // and not as an empty list.
    isSearching.set(true);
    searchText = text;
    GetUsersParams bySearch;
    bySearch.search = text;
    FilterOptions options{.maintainOldRoles = true};
    co_await filterUsers(bySearch, options);
}

QCoro::Task<> UsersController::refresh() {
    GetUsersParams unchanged;
    FilterOptions options{.maintainOldRoles = true};
    co_await filterUsers(unchanged, options);
}

QCoro::Task<> UsersController::onSearchFieldChanged(QString text) {
    // Typing does not search by itself, and clearing a field that was never searched causes no
    // reload.
    if (!isSearching.get() || !text.isEmpty())
        co_return;
    QPointer<UsersController> self(this);
    // An empty search text is sent as such, so the server drops the search.
    GetUsersParams noSearch;
    noSearch.search = QString();
    FilterOptions options{.maintainOldRoles = true};
    co_await filterUsers(noSearch, options);
    if (self)
        isSearching.set(false);
}

QCoro::Task<> UsersController::chooseRoleRow(int row) {
    QPointer<UsersController> self(this);
    // The flag is announced before the filter is applied, so the section reacts to the choice at
    // once. The second signal follows when selectedRoleRow has changed too.
    isRoleFilterActive = row != allRolesRow;
    Q_EMIT filterSectionsChanged();
    // Row 0 names a role only because the call needs one; it is not used there.
    const UserRole role = roleOfRow(row).value_or(UserRole::SUPER_ADMIN);
    co_await onFilterButtonPress(role, row);
    if (self)
        Q_EMIT filterSectionsChanged();
}

QCoro::Task<> UsersController::resetRoleFilter() {
    QPointer<UsersController> self(this);
    co_await onFilterButtonPress(UserRole::SUPER_ADMIN, allRolesRow);
    if (!self)
        co_return;
    isRoleFilterActive = false;
    Q_EMIT filterSectionsChanged();
}

void UsersController::moveActivityRange(double start, double end) {
    sliderStart = start;
    sliderEnd = end;
    Q_EMIT filterSectionsChanged();
    // A new movement starts the wait again, so a drag leads to one reload after it has settled
    // instead of one per movement.
    m_settle.restart();
}

QCoro::Task<> UsersController::applyActivityRange(int startStep, int endStep) {
    QPointer<UsersController> self(this);
    GetUsersParams byActivity;
    // Higher steps lie further back in time, so the two swap places: steps 2 and 7 give a
    // startDate from step 7 and an endDate from step 2.
    byActivity.startDate = convertRangeToDateTime(endStep);
    byActivity.endDate = convertRangeToDateTime(startStep);
    FilterOptions options{.maintainOldRoles = true};
    co_await filterUsers(byActivity, options);
    if (!self)
        co_return;
    isActivityFilterActive = true;
    Q_EMIT filterSectionsChanged();
}

QCoro::Task<> UsersController::resetActivityFilter() {
    QPointer<UsersController> self(this);
    // A movement still settling would bring the dates back after the reset.
    m_settle.stop();
    GetUsersParams noDates;
    // With a role row marked, say 2, the role in force survives the reset of the dates; on row 0
    // there is none to keep.
    FilterOptions options{.maintainOldRoles = selectedRoleRow.get() != allRolesRow, .resetDateFilters = true};
    co_await filterUsers(noDates, options);
    if (!self)
        co_return;
    isActivityFilterActive = false;
    sliderStart = 0;
    sliderEnd = FilterUtils::lastActivityStep;
    Q_EMIT filterSectionsChanged();
}
