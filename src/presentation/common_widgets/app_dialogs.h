#pragma once

#include "presentation/common_widgets/dialog_route.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class TextEditingController;

struct SimpleDialogOptions {
    bool barrierDismissible = true;
    // true: the content gets a box of 700 × 500; false: its own size.
    bool wrapContent = true;
};

struct WindowPopUpOptions {
    std::optional<int> contentPadding{};
    std::function<void(const QStringList& files)> onAddedFiles{};
    std::function<void()> onNewNameApply{};
    TextEditingController* textEditingController = nullptr;
    std::optional<QString> title{};
};

// Every modal dialog of the application opens here. A dialog lies over the whole root
// window; each operation returns a task that completes when the dialog has closed (with
// the value it was closed with, where there is one). A caller that does not need to wait
// may drop the task: the dialog stays open and finishes on its own. Contents close their
// dialog with AppDialogs::close(this, value). Nothing here throws.
class AppDialogs {
public:
    using ContentFactory = std::function<QWidget*()>;
    // Builds the new-bundle dialog around the action to run once the bundle's pictures are in.
    using CreateBundleNameFactory = std::function<QWidget*(std::function<void()> onDone)>;

    using SimpleDialogOptions = ::SimpleDialogOptions;
    using WindowPopUpOptions = ::WindowPopUpOptions;

    static constexpr QSize wrappedContentSize{700, 500};

    // The warning dialog with the translation of `message`, or the message itself when it
    // is no translation key. The caller does not wait.
    static void showServerError(const QString& message);

    static QCoro::Task<QVariant> openSimpleDialog(QWidget* content, SimpleDialogOptions options = {});
    static QCoro::Task<> openWindowPopUp(QWidget* content, WindowPopUpOptions options = {});
    // Calls `onNewName` before completing when the dialog was closed with a name (even an
    // empty or unchanged one); not when it was cancelled or closed from outside.
    static QCoro::Task<> openEditName(QString currentName, std::function<void(const QString&)> onNewName);
    // A yes/no question (translation keys): true for `yesKey`, false for `noKey`, nothing when
    // the user dismissed it or it went away with its window.
    static QCoro::Task<std::optional<bool>> askQuestion(QString questionKey, QString yesKey, QString noKey);

    // The language chooser and the update window are supplied by their screens at start-up.
    static void setLanguagePopUpFactory(ContentFactory factory);
    static void setUpdateWindowFactory(ContentFactory factory);
    static QCoro::Task<> openLanguagePopUp();
    // Cannot be closed from outside; the update window closes itself.
    static QCoro::Task<> openUpdateDialog();
    // The new-bundle dialog, supplied by the bundle screens; `onDone` runs after the new
    // bundle's pictures were uploaded. Completes when the naming dialog closes.
    static void setCreateBundleNameFactory(CreateBundleNameFactory factory);
    static QCoro::Task<> openCreateBundleName(std::function<void()> onDone);

    // The building blocks, for dialogs that belong to other screens.
    static QPointer<DialogRoute> present(QWidget* content, DialogRoute::Options options);
    static QCoro::Task<QVariant> untilClosed(QPointer<DialogRoute> route);
    // Closes the dialog that holds `inside`; false when it is in none.
    static bool close(const QWidget* inside, const QVariant& result = {});

    // The window dialogs open over: the one set here, else the root window.
    static void setHost(QWidget* host);
    static QWidget* host();
    // Open dialogs over the host, the top one last.
    static QList<DialogRoute*> openDialogs();

private:
    static QCoro::Task<> showWarningDialog(QString text);
};
