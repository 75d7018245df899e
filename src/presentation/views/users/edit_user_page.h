#pragma once

#include "models/modules/user/user_entity.h"
#include "presentation/common_widgets/delete_confirm_widget.h"
#include "presentation/views/users/edit_user_controller.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class EditFieldButtonWidget;
class GeneratePasswordWidget;
class IgnoreWidget;
class MainExpandedButtonWidget;
class QLabel;
class QVBoxLayout;
class SimpleButtonWidget;
class TextEditingController;
class TextInputWidget;
class UserEditAvatarWidget;

// The user editor, opened from the users list in a simple dialog (700 × 500): the picture and
// "delete_user" on the left, name, e-mail, role and "apply_changes" on the right, the password
// area at the lower left. For a new user only the name works until the account exists.
//
// Keyboard: it opens with the name's edit button focused; Tab walks the form, then the picture,
// "delete_user" and the password button. Enter in a field presses that field's button (the
// check mark confirms, the pencil starts editing) and never applies; Escape ends a field's edit
// without keeping it, otherwise the dialog closes.
class EditUserPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int fieldWidth = 347;
    static constexpr int fieldHeight = 56;
    static constexpr int columnGap = 39;
    static const QColor headingColor;
    static const QColor deleteColor;
    static const QColor idleApplyColor;

    EditUserPage(std::optional<UserEntity> user, bool isNewUser, QWidget* parent = nullptr);
    ~EditUserPage() override;

    EditUserController* controller() const { return m_controller; }

    UserEditAvatarWidget* avatar() const { return m_avatar; }
    SimpleButtonWidget* deleteButton() const { return m_delete; }
    TextInputWidget* nameField() const { return m_nameField; }
    TextInputWidget* emailField() const { return m_emailField; }
    EditFieldButtonWidget* nameButton() const { return m_nameButton; }
    EditFieldButtonWidget* emailButton() const { return m_emailButton; }
    MainExpandedButtonWidget* roleChooser() const { return m_roles; }
    SimpleButtonWidget* applyButton() const { return m_apply; }
    GeneratePasswordWidget* passwordArea() const { return m_password; }
    QList<QLabel*> headings() const { return m_headings; }
    // The disabled parts while the user does not exist yet.
    IgnoreWidget* leftPart() const { return m_leftIgnore; }
    IgnoreWidget* lockedFields() const { return m_fieldsIgnore; }
    IgnoreWidget* lockedRoles() const { return m_rolesIgnore; }
    // The delete confirmation while it is open.
    DeleteConfirmWidget* deleteConfirmation() const;

    // What the buttons do.
    void onApplyChangesPressed();
    void onDeletePressed();

    QSize sizeHint() const override { return {700, 500}; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildLeft();
    QWidget* buildRight();
    QLabel* heading(const char* key, QWidget* parent);
    // The heading, the field with its edit button and the gap below, added to `column`.
    TextInputWidget* field(QVBoxLayout* column, const char* headingKey, EditFieldButtonWidget* button,
                           TextEditingController* text);
    void setUpKeyboard();
    void refresh();
    void retranslate();
    void placeOverlays();
    void pressNameButton();
    QCoro::Task<> confirmName();
    void pressEmailButton();
    QCoro::Task<> applyChanges();
    QCoro::Task<> confirmDelete(QPointer<DeleteConfirmWidget> confirm);

    std::optional<UserEntity> m_pageUser;
    QPointer<EditUserController> m_controller;
    UserEditAvatarWidget* m_avatar = nullptr;
    SimpleButtonWidget* m_delete = nullptr;
    TextInputWidget* m_nameField = nullptr;
    TextInputWidget* m_emailField = nullptr;
    EditFieldButtonWidget* m_nameButton = nullptr;
    EditFieldButtonWidget* m_emailButton = nullptr;
    QWidget* m_rolesSlot = nullptr;
    MainExpandedButtonWidget* m_roles = nullptr;
    SimpleButtonWidget* m_apply = nullptr;
    GeneratePasswordWidget* m_password = nullptr;
    IgnoreWidget* m_leftIgnore = nullptr;
    IgnoreWidget* m_fieldsIgnore = nullptr;
    IgnoreWidget* m_rolesIgnore = nullptr;
    QList<QLabel*> m_headings;
    QList<QByteArray> m_headingKeys;
    QPointer<DeleteConfirmWidget> m_confirm;
    bool m_applying = false;
    bool m_deleting = false;
    bool m_wasEditingName = false;
    bool m_wasEditingEmail = false;
};
