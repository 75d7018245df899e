#include "presentation/views/users/edit_user_page.h"

#include "core/controller_registry.h"
#include "core/service_registry.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/delete_confirm_widget.h"
#include "presentation/common_widgets/ignore_widget.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"
#include "presentation/views/home/main_expanded_button_widget.h"
#include "presentation/views/users/edit_field_button_widget.h"
#include "presentation/views/users/edit_user_controller.h"
#include "presentation/views/users/generate_password_widget.h"
#include "presentation/views/users/user_edit_avatar_widget.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int kLeftTop = 50;
constexpr int kAvatarToDelete = 24;
// Less than the 78 of the design: the open role chooser must end inside the dialog.
constexpr int kRightTop = 62;
constexpr int kHeadingToField = 8;
constexpr int kFieldGap = 15;
constexpr int kRolesToApply = 40;
constexpr int kPasswordLeft = 60;
constexpr int kPasswordBottom = 82;
// Room for the edit button at the field's right end (15 + 30 + a little air).
constexpr int kFieldPaddingRight = 52;
} // namespace

const QColor EditUserPage::headingColor = AppColors::darkGrey;
const QColor EditUserPage::deleteColor = AppColors::brokenRed;
const QColor EditUserPage::idleApplyColor = AppColors::darkGrey;

EditUserPage::EditUserPage(std::optional<UserEntity> user, bool isNewUser, QWidget* parent)
    : QWidget(parent), m_pageUser(std::move(user)) {
    setObjectName(QStringLiteral("editUserPage"));
    // Lives as long as the editor.
    m_controller = ControllerRegistry::instance().put(
        std::make_unique<EditUserController>(ServiceRegistry::instance()), this);
    m_controller->open(m_pageUser, isNewUser);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    row->addWidget(buildLeft(), 0, Qt::AlignTop);
    row->addSpacing(columnGap);
    row->addWidget(buildRight(), 0, Qt::AlignTop);
    row->addStretch(1);

    // Over the lower left, clear of the layout.
    m_password = new GeneratePasswordWidget(m_controller, m_controller->editedId(),
                                            m_controller->offersNewPassword(), this);

    // The chooser folds out over "apply_changes" instead of pushing it out of the dialog.
    m_roles = new MainExpandedButtonWidget({.model = m_controller->rolesButtonModel.get(),
                                            .isSelected = m_controller->isRolesExpanded.get(),
                                            .onTap = [this] { m_controller->onRolesButtonTap(); },
                                            .onChildTap = [this](int index) { m_controller->onRolesTap(index); }});
    m_roles->setObjectName(QStringLiteral("roleChooser"));
    m_roles->setFixedWidth(fieldWidth);
    m_rolesIgnore = new IgnoreWidget(m_roles, false, this);
    m_rolesIgnore->setObjectName(QStringLiteral("roleChooserLock"));
    m_roles->installEventFilter(this);
    for (QWidget* w = m_rolesSlot; w && w != this; w = w->parentWidget())
        w->installEventFilter(this);

    setUpKeyboard();

    for (ObservableBase* observable :
         std::initializer_list<ObservableBase*>{&m_controller->isRolesExpanded, &m_controller->rolesButtonModel,
                                                &m_controller->isEditingName, &m_controller->isEditingEmail,
                                                &m_controller->hasChanges, &m_controller->pickedImage,
                                                &m_controller->userExists})
        connect(observable, &ObservableBase::changed, this, &EditUserPage::refresh);
    retranslate();
    refresh();
}

EditUserPage::~EditUserPage() = default;

DeleteConfirmWidget* EditUserPage::deleteConfirmation() const {
    return m_confirm;
}

QWidget* EditUserPage::buildLeft() {
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("editUserLeft"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(kLeftTop);
    m_avatar = new UserEditAvatarWidget(
        m_pageUser, [this](const QString& file) { m_controller->onImagePicked(file); }, column);
    layout->addWidget(m_avatar, 0, Qt::AlignHCenter);
    layout->addSpacing(kAvatarToDelete);
    m_delete = new SimpleButtonWidget(
        {.onTap = [this] { onDeletePressed(); }, .color = deleteColor, .textColor = Qt::white}, column);
    m_delete->setObjectName(QStringLiteral("deleteUserButton"));
    layout->addWidget(m_delete, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    m_leftIgnore = new IgnoreWidget(column, false, this);
    m_leftIgnore->setObjectName(QStringLiteral("editUserLeftLock"));
    return m_leftIgnore;
}

QLabel* EditUserPage::heading(const char* key, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("heading_") + QLatin1String(key));
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    TextStyles::apply(label, TextStyles::avenir14().bold().withColor(headingColor));
    m_headings.append(label);
    m_headingKeys.append(QByteArray(key));
    return label;
}

TextInputWidget* EditUserPage::field(QVBoxLayout* column, const char* headingKey, EditFieldButtonWidget* button,
                                     TextEditingController* text) {
    QWidget* parent = column->parentWidget();
    column->addWidget(heading(headingKey, parent));
    column->addSpacing(kHeadingToField);
    auto* input = new TextInputWidget({.controller = text,
                                       .grey = true,
                                       .readOnly = true,
                                       .trailing = button,
                                       .paddingRight = kFieldPaddingRight},
                                      parent);
    input->setFixedSize(fieldWidth, fieldHeight);
    input->lineEdit()->installEventFilter(this);
    column->addWidget(input);
    column->addSpacing(kFieldGap);
    return input;
}

QWidget* EditUserPage::buildRight() {
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("editUserRight"));
    column->setFixedWidth(fieldWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(kRightTop);

    m_nameButton = new EditFieldButtonWidget([this] { pressNameButton(); }, false);
    m_nameButton->setObjectName(QStringLiteral("nameEditButton"));
    m_nameField = field(layout, "employee_name", m_nameButton, m_controller->nameController());
    m_nameField->setObjectName(QStringLiteral("nameField"));

    // E-mail and role wait for the account to exist.
    auto* locked = new QWidget;
    auto* lockedLayout = new QVBoxLayout(locked);
    lockedLayout->setContentsMargins(0, 0, 0, 0);
    lockedLayout->setSpacing(0);
    m_emailButton = new EditFieldButtonWidget([this] { pressEmailButton(); }, false);
    m_emailButton->setObjectName(QStringLiteral("emailEditButton"));
    m_emailField = field(lockedLayout, "employee_email", m_emailButton, m_controller->emailController());
    m_emailField->setObjectName(QStringLiteral("emailField"));
    lockedLayout->addWidget(heading("employee_authority", locked));
    lockedLayout->addSpacing(kHeadingToField);
    m_rolesSlot = new QWidget(locked);
    m_rolesSlot->setObjectName(QStringLiteral("roleChooserSlot"));
    m_rolesSlot->setFixedSize(fieldWidth, MainExpandedButtonWidget::rowHeight);
    lockedLayout->addWidget(m_rolesSlot);
    m_fieldsIgnore = new IgnoreWidget(locked, false, column);
    m_fieldsIgnore->setObjectName(QStringLiteral("editUserFieldsLock"));
    layout->addWidget(m_fieldsIgnore);

    layout->addSpacing(kRolesToApply);
    m_apply = new SimpleButtonWidget({.onTap = [this] { onApplyChangesPressed(); },
                                      .color = idleApplyColor,
                                      .textColor = Qt::white,
                                      .width = fieldWidth},
                                     column);
    m_apply->setObjectName(QStringLiteral("applyChangesButton"));
    layout->addWidget(m_apply);
    layout->addStretch(1);

    return column;
}

void EditUserPage::setUpKeyboard() {
    // Reading order: the form, then the picture column, then the password button.
    QList<QWidget*> chain{m_nameField->lineEdit(), m_nameButton, m_emailField->lineEdit(), m_emailButton,
                          m_roles};
    for (QWidget* child : m_roles->findChildren<QWidget*>())
        if (child->focusPolicy() != Qt::NoFocus)
            chain.append(child);
    chain << m_apply << m_avatar->cameraButton() << m_delete << m_password->regenerateButton();
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain[i], chain[i + 1]);
}

void EditUserPage::pressNameButton() {
    confirmName();
}

QCoro::Task<> EditUserPage::confirmName() {
    QPointer<EditUserPage> self(this);
    QPointer<EditUserController> controller = m_controller;
    if (!controller)
        co_return;
    const QString refusal = co_await controller->onUsernameButtonTap();
    if (self && !refusal.isEmpty())
        AppDialogs::showServerError(refusal);
}

void EditUserPage::pressEmailButton() {
    m_controller->onEmailEditButtonPress();
}

void EditUserPage::refresh() {
    if (!m_controller)
        return;
    EditUserController& c = *m_controller;
    const bool exists = c.userExists.get();

    const auto showEditing = [](TextInputWidget* input, EditFieldButtonWidget* button, bool editing) {
        input->setReadOnly(!editing);
        input->setBorder(editing ? std::optional<TextInputWidget::Border>(TextInputWidget::Border{Qt::black, 2})
                                 : std::nullopt);
        // Tab reaches a field only while it can be edited; its button is always reachable.
        input->lineEdit()->setFocusPolicy(editing ? Qt::StrongFocus : Qt::ClickFocus);
        button->setEditing(editing);
    };
    const bool editingName = c.isEditingName.get();
    const bool editingEmail = c.isEditingEmail.get();
    showEditing(m_nameField, m_nameButton, editingName);
    showEditing(m_emailField, m_emailButton, editingEmail);
    m_emailButton->setVisible(exists);
    // Ready for typing as soon as editing begins.
    if (editingName && !m_wasEditingName)
        m_nameField->lineEdit()->setFocus(Qt::OtherFocusReason);
    if (editingEmail && !m_wasEditingEmail)
        m_emailField->lineEdit()->setFocus(Qt::OtherFocusReason);
    m_wasEditingName = editingName;
    m_wasEditingEmail = editingEmail;

    m_leftIgnore->setIgnoring(!exists);
    m_fieldsIgnore->setIgnoring(!exists);
    m_rolesIgnore->setIgnoring(!exists);

    m_roles->setModel(c.rolesButtonModel.get());
    m_roles->setSelected(c.isRolesExpanded.get());
    m_roles->setSelectedChildIndex(c.shownRoleIndex());

    const bool changes = c.hasChanges.get();
    m_apply->setVisible(changes || exists);
    m_apply->setColors(changes ? QColor(Qt::black) : idleApplyColor, Qt::white);

    m_password->setUser(c.editedId(), c.offersNewPassword());
    m_password->setVisible(exists);
    placeOverlays();
}

void EditUserPage::placeOverlays() {
    if (!m_roles || !m_rolesSlot)
        return;
    m_rolesIgnore->setGeometry(QRect(m_rolesSlot->mapTo(this, QPoint(0, 0)), QSize(fieldWidth, m_roles->height())));
    m_rolesIgnore->raise();
    const QSize password = m_password->sizeHint().expandedTo(m_password->minimumSizeHint());
    const int passwordWidth = std::max(password.width(), m_password->coolDownLabel()->sizeHint().width());
    m_password->setGeometry(kPasswordLeft, height() - kPasswordBottom - password.height(), passwordWidth,
                            password.height());
    m_password->raise();
}

void EditUserPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeOverlays();
}

void EditUserPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Once the dialog is up; not when it was closed again in the meantime.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isVisible() && !m_nameButton->hasFocus() && !isAncestorOf(QApplication::focusWidget()))
                m_nameButton->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

bool EditUserPage::eventFilter(QObject* watched, QEvent* event) {
    const bool isName = m_nameField && watched == m_nameField->lineEdit();
    const bool isEmail = m_emailField && watched == m_emailField->lineEdit();
    if ((isName || isEmail) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The field's own button, never "apply_changes".
            isName ? pressNameButton() : pressEmailButton();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            const bool editing = isName ? m_controller->isEditingName.get() : m_controller->isEditingEmail.get();
            if (editing) {
                isName ? m_controller->cancelNameEditing() : m_controller->cancelEmailEditing();
                return true;
            }
        }
    }
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        placeOverlays();
    return QWidget::eventFilter(watched, event);
}

void EditUserPage::onApplyChangesPressed() {
    applyChanges();
}

QCoro::Task<> EditUserPage::applyChanges() {
    if (m_applying || !m_controller)
        co_return;
    QPointer<EditUserPage> self(this);
    m_applying = true;
    QCoro::Task<ActionOutcome> apply = m_controller->onApplyChangesButtonTap(m_controller->editedId());
    const ActionOutcome outcome = co_await std::move(apply);
    if (!self)
        co_return;
    m_applying = false;
    // After a failure the editor stays with every edit.
    if (outcome.isFailed())
        AppDialogs::showServerError(outcome.message);
    else if (outcome.isDone())
        AppDialogs::close(this);
}

void EditUserPage::onDeletePressed() {
    if (m_confirm || m_deleting)
        return;
    QPointer<EditUserPage> self(this);
    auto* confirm = new DeleteConfirmWidget(
        [self](QPointer<DeleteConfirmWidget> asking) {
            if (self)
                self->confirmDelete(std::move(asking));
        },
        translate("are_you_sure_user"));
    confirm->setObjectName(QStringLiteral("deleteUserConfirm"));
    m_confirm = confirm;
    AppDialogs::openSimpleDialog(confirm);
}

QCoro::Task<> EditUserPage::confirmDelete(QPointer<DeleteConfirmWidget> confirm) {
    if (m_deleting || !m_controller)
        co_return;
    QPointer<EditUserPage> self(this);
    m_deleting = true;
    QCoro::Task<QString> removal = m_controller->onDeleteUserConfirmed(QPointer<QWidget>(window()));
    const QString refusal = co_await std::move(removal);
    if (confirm)
        confirm->closeDialog();
    if (!self)
        co_return;
    m_deleting = false;
    if (refusal.isEmpty())
        AppDialogs::close(this);
    else
        AppDialogs::showServerError(refusal);
}

void EditUserPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void EditUserPage::retranslate() {
    for (qsizetype i = 0; i < m_headings.size(); ++i)
        m_headings[i]->setText(translate(QString::fromLatin1(m_headingKeys[i])).toUpper());
    m_delete->setLabel(translate("delete_user"));
    m_apply->setLabel(translate("apply_changes"));
    if (m_confirm)
        m_confirm->questionLabel()->setText(translate("are_you_sure_user"));
    if (m_controller)
        m_controller->retranslate();
}
