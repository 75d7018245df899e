#pragma once

#include "support/app_test_world.h"
#include "presentation/common_widgets/dialog_route.h"
#include "presentation/views/users/edit_user_controller.h"
#include "presentation/views/users/edit_user_page.h"
#include "presentation/views/users/timer_model.h"
#include "presentation/views/users/user_edit_avatar_widget.h"
#include "presentation/views/users/users_controller.h"
#include "support/await_task.h"

#include <QImage>
#include <QPointer>
#include <QTemporaryDir>

namespace edit_user_test {

inline const QString adminId = QStringLiteral("1");

inline UserEntity user(const char* id, const char* name, std::optional<UserRole> role,
                       std::optional<QString> email = std::nullopt) {
    UserEntity entity;
    entity.id = QString::fromUtf8(id);
    entity.username = QString::fromUtf8(name);
    entity.email = std::move(email);
    entity.role = role;
    return entity;
}

inline Json userJson(const UserEntity& user) {
    Json json{{"id", toStd(*user.id)}, {"username", toStd(*user.username)}};
    if (user.role)
        json["role"] = toStd(userRoleName(*user.role));
    if (user.email)
        json["email"] = toStd(*user.email);
    if (user.lastActivity)
        json["last_activity"] = toStd(user.lastActivity->toString(Qt::ISODate));
    if (user.profilePicture)
        json["profile_picture"] = toStd(*user.profilePicture);
    if (user.mobile)
        json["mobile"] = *user.mobile;
    if (user.appVersion)
        json["app_version"] = toStd(*user.appVersion);
    return json;
}

inline CannedReply usersPage(const QList<UserEntity>& users) {
    Json list = Json::array();
    for (const UserEntity& entry : users)
        list.push_back(userJson(entry));
    return CannedReply::json(200, {{"data", list}});
}

// The sign-in world of the auth tests plus what the editor needs: a signed-in supervisor, the
// users list of the home screen (its controller over GET /v1/user), cooldowns that tick every
// few milliseconds, and a file picker that answers with a picture of the test's own.
class Environment : public app_test::World {
public:
    Environment() {
        bed->sessions().setToken(app_test::token);
        auth->currentUser.set(CurrentUser(user("1", "ana", UserRole::SUPER_ADMIN)));
        TimerModel::setTickInterval(std::chrono::milliseconds(2));
        picture = folder.filePath(QStringLiteral("portrait.png"));
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(QColor(0x33, 0x88, 0xcc));
        image.save(picture);
        UserEditAvatarWidget::setFilePicker([this](QWidget*) { return pickerAnswer; });
    }
    ~Environment() {
        UserEditAvatarWidget::setFilePicker({});
        TimerModel::setTickInterval(std::chrono::milliseconds(1000));
    }

    // The users list with `users` on its first page.
    UsersController* openList(const QList<UserEntity>& users) {
        network().addReply("GET", "/v1/user", usersPage(users));
        auto* list = ControllerRegistry::instance().put(std::make_unique<UsersController>(ServiceRegistry::instance()));
        return list;
    }

    // The editor in its dialog over the window, shown and with the window active.
    EditUserPage* openEditor(std::optional<UserEntity> edited, bool isNewUser = false) {
        auto* editor = new EditUserPage(std::move(edited), isNewUser);
        AppDialogs::openSimpleDialog(editor);
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get(), 5000) || !editor->isVisible())
            return nullptr;
        page = editor;
        return editor;
    }
    bool isEditorOpen() const {
        return page && DialogRoute::of(page) && !DialogRoute::of(page)->isFinished();
    }
    int openDialogCount() const { return int(AppDialogs::openDialogs().size()); }

    QList<RecordedRequest> requests(const char* method, const char* path) {
        QList<RecordedRequest> matching;
        for (const RecordedRequest& request : network().requestsTo(QString::fromUtf8(path)))
            if (request.method == method)
                matching.append(request);
        return matching;
    }
    // Every request that changes something on the server.
    int changeRequests() {
        int count = 0;
        for (const RecordedRequest& request : network().requests())
            if (request.method != "GET")
                ++count;
        return count;
    }

    QTemporaryDir folder;
    QString picture;
    // What the picker answers; empty: cancelled.
    QString pickerAnswer;
    QPointer<EditUserPage> page;
};

} // namespace edit_user_test
