#include "presentation/views/users/user_editor_opener.h"

#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/delete_confirm_widget.h"
#include "presentation/views/users/edit_user_controller.h"
#include "presentation/views/users/edit_user_page.h"

void openUserEditor(std::optional<UserEntity> user, bool isNewUser) {
    AppDialogs::openSimpleDialog(new EditUserPage(std::move(user), isNewUser));
}
