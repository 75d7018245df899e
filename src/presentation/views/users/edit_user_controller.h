#pragma once

#include "core/controller.h"
#include "core/observable.h"
#include "core/result.h"
#include "domain/modules/user/usecases/update_user_profile_params.h"
#include "models/modules/user/user_entity.h"
#include "presentation/common_widgets/expandable_button_view_model.h"
#include "presentation/utils/action_outcome.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <optional>

class DeleteUserUseCase;
class ServiceRegistry;
class TextEditingController;
class TimerModel;
class UpdatePasswordUseCase;
class UpdateUserProfileUseCase;
class UpdateUserUseCase;
class QWidget;

// The state of the user editor and the requests behind it. It lives while the editor is open
// (the page registers it with itself as owner); its password cooldowns stop when it goes.
//
// `user()` is the account as the server has it: the one the editor was opened for, the one a
// registration created, or the one a successful apply produced. `hasChanges` compares the
// fields, the chosen role and the picked picture with it, so leaving one field's edit mode
// never forgets what was chosen elsewhere. A failed request keeps every edit and yields the
// message key (FailureMessage::keyOf) the editor shows; this controller shows nothing itself.
class EditUserController : public Controller {
    Q_OBJECT
public:

    static constexpr int coolDownMinutes = 2;

    explicit EditUserController(ServiceRegistry& services, QObject* parent = nullptr);
    ~EditUserController() override;

    // The roles of the chooser, in its order: item i stands for role i.
    static QList<UserRole> roles();

    // Sets the editor up for `user` (absent when a new user is created).
    void open(std::optional<UserEntity> user, bool isNewUser);

    const UserEntity& user() const { return m_user; }
    // The identifier every action uses; empty before a new user has been created.
    QString editedId() const { return m_user.id.value_or(QString()); }
    // A new password is offered to users of the mobile client and to accounts that have never
    // signed in (no client version), so that an account created by name can get its first one.
    bool offersNewPassword() const;
    // The role chosen in this editor, if any.
    std::optional<UserRole> chosenRole() const { return m_chosenRole; }
    // The role the chooser shows: the chosen one, else the user's.
    int shownRoleIndex() const;
    // What the last apply sent (or tried to send).
    const UserEntity& editedUser() const { return m_editedUser; }

    Observable<bool> isRolesExpanded{false};
    Observable<ExpandableButtonViewModel> rolesButtonModel;
    Observable<bool> isEditingName{false};
    Observable<bool> isEditingEmail{false};
    Observable<bool> hasChanges{false};
    Observable<std::optional<QString>> pickedImage;
    Observable<bool> userExists{false};
    // Password cooldowns started in this editor, by user identifier.
    Observable<QMap<QString, TimerModel*>> cooldownTimers;
    // The password the server returned last. Never logged.
    Observable<QString> generatedPassword;

    TextEditingController* nameController() const { return m_name; }
    TextEditingController* emailController() const { return m_email; }

    // Enters or leaves the name's edit mode; leaving it with an empty name puts the user's back.
    void onUsernameEditButtonPress();
    // The name field's button: for a user not created yet, a confirmed name registers the
    // account (the field stays in edit mode when that fails, and the failure's message key is
    // yielded); otherwise the edit mode toggles. Empty when there is nothing to show.
    QCoro::Task<QString> onUsernameButtonTap();
    void onEmailEditButtonPress();
    // Ends an edit without keeping it: the field gets back the text it had when editing began.
    void cancelNameEditing();
    void cancelEmailEditing();

    // The chooser itself was pressed: it opens or closes.
    void onRolesButtonTap();
    // Role `index` (absent counts as 0) was chosen; the chooser closes.
    void onRolesTap(std::optional<int> index);
    void onImagePicked(QString file);

    // Sends what differs: the name, e-mail and role change (when one of them differs), then
    // the picture. `done` when everything was applied, or nothing was to be applied (the editor
    // closes); after a failure every edit is kept. Ignored while an apply is on its way.
    QCoro::Task<ActionOutcome> onApplyChangesButtonTap(QString id);
    QCoro::Task<VoidResult> updateUserProfileImage(UpdateUserProfileParams params);
    QCoro::Task<VoidResult> deleteUser(QString id);
    // Deletes the edited user (after the page asked): empty when deleted, else the failure's
    // message key (the editor stays). Deleting the signed-in user signs out from `window`
    // (back to the sign-in size).
    QCoro::Task<QString> onDeleteUserConfirmed(QPointer<QWidget> window);
    // Asks the server for a new password; on success it is on the clipboard (also when the
    // editor closed meanwhile: the old password no longer works) and in generatedPassword.
    // Empty on success, else the failure's message key.
    QCoro::Task<QString> updatePassword(QString id);
    // The regenerate button: a new password, then the cooldown. Ignored while one is running
    // or a request for `id` is on its way.
    QCoro::Task<ActionOutcome> onRegeneratePasswordTap(QString id);
    void startCoolDownTimer(QString id);
    // The running cooldown of `id`, or nullptr.
    TimerModel* activeCoolDown(const QString& id) const;
    bool isRegistering() const { return m_registering; }
    bool isApplying() const { return m_applying; }
    bool isRequestingPassword(const QString& id) const { return m_passwordRequests.contains(id); }

    // Texts handed out already translated (the chooser's) in the current language.
    void retranslate();

    void onClose() override;

private:
    ExpandableButtonViewModel makeRolesModel() const;
    void recomputeChanges();
    bool fieldsDiffer() const;
    UserEntity changesFor(const QString& id) const;
    QString signedInId() const;
    void replaceInList(const UserEntity& user);
    void reloadUsers();

    std::shared_ptr<DeleteUserUseCase> m_deleteUser;
    std::shared_ptr<UpdatePasswordUseCase> m_updatePassword;
    std::shared_ptr<UpdateUserProfileUseCase> m_updateProfileImage;
    // For an editor opened without the users list.
    std::shared_ptr<UpdateUserUseCase> m_updateUser;

    TextEditingController* m_name;
    TextEditingController* m_email;
    UserEntity m_user;
    UserEntity m_editedUser;
    std::optional<UserRole> m_chosenRole;
    QString m_nameAtEditStart;
    QString m_emailAtEditStart;
    bool m_registering = false;
    bool m_applying = false;
    QSet<QString> m_passwordRequests;
};
