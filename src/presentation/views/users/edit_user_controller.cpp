#include "presentation/views/users/edit_user_controller.h"

#include "core/controller_registry.h"
#include "core/service_registry.h"
#include "domain/modules/user/usecases/delete_user_use_case.h"
#include "domain/modules/user/usecases/update_password_use_case.h"
#include "domain/modules/user/usecases/update_user_profile_use_case.h"
#include "domain/modules/user/usecases/update_user_use_case.h"
#include "presentation/common_widgets/authorized_image_loader.h"
#include "presentation/common_widgets/text_editing_controller.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/utils/failure_message.h"
#include "presentation/utils/sign_out.h"
#include "presentation/utils/user_roles_to_string.h"
#include "presentation/views/users/secret_clipboard.h"
#include "presentation/views/users/timer_model.h"
#include "presentation/views/users/users_controller.h"

#include <algorithm>

namespace {
const QColor kChooserGround = AppColors::groundGrey;
const QColor kChosenEntry = AppColors::paleGrey;

// The pictures of the role badges; a plain user gets the people of the users section.
SvgPicture roleIcon(UserRole role) {
    switch (role) {
    case UserRole::SUPER_ADMIN:
        return AppSvg::star();
    case UserRole::ADMIN:
        return AppSvg::adminWheel();
    case UserRole::USER:
        break;
    }
    return AppSvg::group();
}

// Clears a busy flag however the coroutine that set it ends, unless its owner is gone.
class BusyFlag {
public:
    BusyFlag(QObject* owner, bool& flag) : m_owner(owner), m_flag(flag) { m_flag = true; }
    ~BusyFlag() {
        if (m_owner)
            m_flag = false;
    }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    QPointer<QObject> m_owner;
    bool& m_flag;
};
} // namespace

EditUserController::EditUserController(ServiceRegistry& services, QObject* parent)
    : Controller(parent), m_deleteUser(services.get<DeleteUserUseCase>()),
      m_updatePassword(services.get<UpdatePasswordUseCase>()),
      m_updateProfileImage(services.get<UpdateUserProfileUseCase>()),
      m_updateUser(services.get<UpdateUserUseCase>()), m_name(new TextEditingController({}, this)),
      m_email(new TextEditingController({}, this)) {
    connect(m_name, &TextEditingController::textChanged, this, &EditUserController::recomputeChanges);
    connect(m_email, &TextEditingController::textChanged, this, &EditUserController::recomputeChanges);
    rolesButtonModel.set(makeRolesModel());
}

EditUserController::~EditUserController() {
    onClose();
}

QList<UserRole> EditUserController::roles() {
    return QList<UserRole>(allUserRoles());
}

void EditUserController::open(std::optional<UserEntity> user, bool isNewUser) {
    m_user = user.value_or(UserEntity{});
    m_chosenRole.reset();
    m_name->setText(m_user.username.value_or(QString()));
    m_email->setText(m_user.email.value_or(QString()));
    userExists.set(!isNewUser);
    rolesButtonModel.set(makeRolesModel());
    recomputeChanges();
}

bool EditUserController::offersNewPassword() const {
    const bool neverSignedIn = !m_user.appVersion || m_user.appVersion->isEmpty();
    return m_user.mobile.value_or(false) || neverSignedIn;
}

int EditUserController::shownRoleIndex() const {
    const UserRole role = m_chosenRole.value_or(m_user.role.value_or(UserRole::USER));
    return int(roles().indexOf(role));
}

ExpandableButtonViewModel EditUserController::makeRolesModel() const {
    QList<ExpandableButtonViewModel> entries;
    for (UserRole role : roles())
        entries.append(
            ExpandableButtonViewModel({.title = userRoleToText(role), .icon = roleIcon(role), .selectedColor = kChosenEntry}));
    const std::optional<UserRole> shown = m_chosenRole ? m_chosenRole : m_user.role;
    return ExpandableButtonViewModel({.title = userRoleToText(shown),
                                      .selectedColor = kChooserGround,
                                      .unselectedColor = kChooserGround,
                                      .children = entries});
}

void EditUserController::retranslate() {
    rolesButtonModel.set(makeRolesModel());
}

bool EditUserController::fieldsDiffer() const {
    const QString name = m_name->text();
    if (!name.isEmpty() && name != m_user.username.value_or(QString()))
        return true;
    if (m_email->text() != m_user.email.value_or(QString()))
        return true;
    return m_chosenRole && *m_chosenRole != m_user.role.value_or(UserRole::USER);
}

void EditUserController::recomputeChanges() {
    // Before the account exists there is nothing to apply: the name goes to the registration.
    hasChanges.set(userExists.get() && (fieldsDiffer() || pickedImage.get().has_value()));
}

void EditUserController::onUsernameEditButtonPress() {
    if (!isEditingName.get()) {
        m_nameAtEditStart = m_name->text();
        isEditingName.set(true);
    } else {
        // A user always has a name: an emptied field gets the user's back.
        if (m_name->text().isEmpty())
            m_name->setText(m_user.username.value_or(QString()));
        isEditingName.set(false);
    }
    recomputeChanges();
}

void EditUserController::onEmailEditButtonPress() {
    if (!isEditingEmail.get())
        m_emailAtEditStart = m_email->text();
    isEditingEmail.set(!isEditingEmail.get());
    recomputeChanges();
}

void EditUserController::cancelNameEditing() {
    if (!isEditingName.get())
        return;
    m_name->setText(m_nameAtEditStart);
    isEditingName.set(false);
    recomputeChanges();
}

void EditUserController::cancelEmailEditing() {
    if (!isEditingEmail.get())
        return;
    m_email->setText(m_emailAtEditStart);
    isEditingEmail.set(false);
    recomputeChanges();
}

QCoro::Task<QString> EditUserController::onUsernameButtonTap() {
    const QString name = m_name->text();
    if (userExists.get() || !isEditingName.get() || name.isEmpty()) {
        onUsernameEditButtonPress();
        co_return QString();
    }
    if (m_registering)
        co_return QString();
    auto* auth = ControllerRegistry::instance().find<AuthController>();
    if (!auth)
        co_return FailureMessage::generic();
    QPointer<EditUserController> self(this);
    BusyFlag busy(this, m_registering);
    // AuthController reports only refusals by the server; a request that never got an answer
    // gets the generic message, so that no failure goes unseen.
    auto refusal = std::make_shared<QString>();
    AuthController::ErrorHandler onError = [refusal](const QString& message) { *refusal = message; };
    QCoro::Task<bool> attempt = auth->registerUser(std::move(onError), name);
    const bool created = co_await std::move(attempt);
    if (!self)
        co_return QString();
    if (!created)
        co_return refusal->isEmpty() ? FailureMessage::generic() : *refusal;
    // Only this editor's own registration counts: an account registered earlier elsewhere
    // must never become the one edited here.
    std::optional<UserEntity> registered;
    if (auto* current = ControllerRegistry::instance().find<AuthController>())
        registered = current->registeredUser.get();
    if (!registered) {
        registered = UserEntity{};
        registered->username = name;
    }
    m_user = *registered;
    if (m_user.username)
        m_name->setText(*m_user.username);
    userExists.set(true);
    rolesButtonModel.set(makeRolesModel());
    onUsernameEditButtonPress();
    reloadUsers();
    co_return QString();
}

void EditUserController::onRolesButtonTap() {
    isRolesExpanded.set(!isRolesExpanded.get());
}

void EditUserController::onRolesTap(std::optional<int> index) {
    const QList<UserRole> all = roles();
    const int chosen = std::clamp(index.value_or(0), 0, int(all.size()) - 1);
    m_chosenRole = all.at(chosen);
    isRolesExpanded.set(false);
    rolesButtonModel.set(makeRolesModel());
    recomputeChanges();
}

void EditUserController::onImagePicked(QString file) {
    pickedImage.set(std::move(file));
    recomputeChanges();
}

UserEntity EditUserController::changesFor(const QString& id) const {
    UserEntity changes;
    changes.id = id;
    // An empty name is never sent; an e-mail is, when it was emptied (the server then removes
    // the address), but not when it was and stays empty.
    if (!m_name->text().isEmpty())
        changes.username = m_name->text();
    if (!m_email->text().isEmpty() || !m_user.email.value_or(QString()).isEmpty())
        changes.email = m_email->text();
    changes.role = m_chosenRole;
    return changes;
}

QString EditUserController::signedInId() const {
    auto* auth = ControllerRegistry::instance().find<AuthController>();
    if (!auth || !auth->currentUser.get())
        return {};
    return auth->currentUser.get()->id().value_or(QString());
}

void EditUserController::replaceInList(const UserEntity& user) {
    auto* users = ControllerRegistry::instance().find<UsersController>();
    if (!users || !user.id)
        return;
    const QString id = *user.id;
    const QList<UserEntity>& items = users->infinitePagination().items.get();
    const auto listed = std::find_if(items.begin(), items.end(), [&id](const UserEntity& item) { return item.id == id; });
    if (listed == items.end())
        return;
    // The entry keeps what the editor does not touch (picture, last activity, client).
    const UserEntity merged = listed->copyWith({.username = user.username, .email = user.email, .role = user.role});
    users->infinitePagination().updateItem([&id](const UserEntity& item) { return item.id == id; }, merged);
}

void EditUserController::reloadUsers() {
    auto* users = ControllerRegistry::instance().find<UsersController>();
    if (!users)
        return;
    // The list keeps its search, role and activity filters; it only fetches again.
    GetUsersParams params;
    UsersController::FilterOptions options{.maintainOldRoles = true};
    users->filterUsers(params, options);
}

QCoro::Task<ActionOutcome> EditUserController::onApplyChangesButtonTap(QString id) {
    if (!hasChanges.get())
        co_return ActionOutcome::done();
    if (m_applying)
        co_return ActionOutcome::ignored();
    if (id.isEmpty())
        co_return ActionOutcome::failed(FailureMessage::generic());
    QPointer<EditUserController> self(this);
    BusyFlag busy(this, m_applying);
    const bool isSignedInUser = id == signedInId();
    bool applied = false;

    if (fieldsDiffer()) {
        m_editedUser = changesFor(id);
        UserEntity sent = m_editedUser;
        VoidResult result;
        if (auto* users = ControllerRegistry::instance().find<UsersController>()) {
            QCoro::Task<VoidResult> update = users->updateUser(sent);
            result = co_await std::move(update);
        } else {
            QCoro::Task<VoidResult> update = m_updateUser->call(sent);
            result = co_await std::move(update);
        }
        if (!self)
            co_return ActionOutcome::ignored();
        if (result.isFailure())
            co_return ActionOutcome::failed(FailureMessage::keyOf(*result.failure()));
        // The server has the change: from now on it is what the fields are compared with.
        const std::optional<QString> email =
            sent.email && !sent.email->isEmpty() ? sent.email : std::optional<QString>();
        m_user = m_user.copyWith({.username = sent.username ? sent.username : m_user.username,
                                  .email = sent.email ? email : m_user.email,
                                  .role = sent.role ? sent.role : m_user.role});
        m_chosenRole.reset();
        replaceInList(m_user);
        applied = true;
        recomputeChanges();
    }

    if (const std::optional<QString> picture = pickedImage.get()) {
        UpdateUserProfileParams params{id, *picture};
        QCoro::Task<VoidResult> upload = updateUserProfileImage(params);
        const VoidResult result = co_await std::move(upload);
        if (!self)
            co_return ActionOutcome::ignored();
        if (result.isFailure()) {
            if (applied) {
                reloadUsers();
                if (isSignedInUser)
                    if (auto* auth = ControllerRegistry::instance().find<AuthController>())
                        auth->getUser();
            }
            co_return ActionOutcome::failed(FailureMessage::keyOf(*result.failure()));
        }
        // The new picture may live under the old address: no cached copy may stand for it.
        auto& services = ServiceRegistry::instance();
        if (m_user.profilePicture && services.isRegistered<AuthorizedImageLoader>())
            services.get<AuthorizedImageLoader>()->evictPicture(*m_user.profilePicture);
        pickedImage.set(std::nullopt);
        recomputeChanges();
    }

    reloadUsers();
    if (isSignedInUser)
        if (auto* auth = ControllerRegistry::instance().find<AuthController>())
            auth->getUser();
    co_return ActionOutcome::done();
}

QCoro::Task<VoidResult> EditUserController::updateUserProfileImage(UpdateUserProfileParams params) {
    return m_updateProfileImage->call(std::move(params));
}

QCoro::Task<VoidResult> EditUserController::deleteUser(QString id) {
    return m_deleteUser->call(std::move(id));
}

QCoro::Task<QString> EditUserController::onDeleteUserConfirmed(QPointer<QWidget> window) {
    const QString id = editedId();
    if (id.isEmpty())
        co_return FailureMessage::generic();
    QPointer<EditUserController> self(this);
    const bool isSignedInUser = id == signedInId();
    QCoro::Task<VoidResult> removal = deleteUser(id);
    const VoidResult result = co_await std::move(removal);
    if (result.isFailure())
        co_return FailureMessage::keyOf(*result.failure());
    if (isSignedInUser) {
        // The account is gone whether or not the editor still is: its session must end.
        SignOut::now(window);
        co_return QString();
    }
    if (self)
        reloadUsers();
    co_return QString();
}

QCoro::Task<QString> EditUserController::updatePassword(QString id) {
    QPointer<EditUserController> self(this);
    std::shared_ptr<UpdatePasswordUseCase> useCase = m_updatePassword;
    const Result<QString> result = co_await useCase->call(id);
    if (result.isFailure())
        co_return FailureMessage::keyOf(*result.failure());
    // The old password stopped working with this reply: the new one must reach the user even
    // when the editor has been closed meanwhile.
    SecretClipboard::copy(result.value());
    if (self)
        generatedPassword.set(result.value());
    co_return QString();
}

QCoro::Task<ActionOutcome> EditUserController::onRegeneratePasswordTap(QString id) {
    if (id.isEmpty() || activeCoolDown(id) || m_passwordRequests.contains(id))
        co_return ActionOutcome::ignored();
    QPointer<EditUserController> self(this);
    m_passwordRequests.insert(id);
    cooldownTimers.refresh();
    QCoro::Task<QString> request = updatePassword(id);
    const QString refusal = co_await std::move(request);
    const ActionOutcome outcome = refusal.isEmpty() ? ActionOutcome::done() : ActionOutcome::failed(refusal);
    if (!self)
        co_return outcome;
    m_passwordRequests.remove(id);
    if (outcome.isDone())
        startCoolDownTimer(id);
    else
        cooldownTimers.refresh();
    co_return outcome;
}

void EditUserController::startCoolDownTimer(QString id) {
    auto* timer = new TimerModel(true, coolDownMinutes, 0, this);
    connect(&timer->isActive, &ObservableBase::changed, this, [this] { cooldownTimers.refresh(); });
    cooldownTimers.update([&](QMap<QString, TimerModel*>& timers) {
        if (TimerModel* old = timers.value(id)) {
            old->stop();
            old->deleteLater();
        }
        timers.insert(id, timer);
    });
    timer->start();
}

TimerModel* EditUserController::activeCoolDown(const QString& id) const {
    TimerModel* timer = cooldownTimers.get().value(id);
    return timer && timer->isActive.get() ? timer : nullptr;
}

void EditUserController::onClose() {
    for (TimerModel* timer : cooldownTimers.get())
        if (timer)
            timer->stop();
}
