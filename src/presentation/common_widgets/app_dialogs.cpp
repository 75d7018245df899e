#include "presentation/common_widgets/app_dialogs.h"

#include "core/logging.h"
#include "presentation/common_widgets/question_dialog.h"
#include "presentation/common_widgets/rename_dialog.h"
#include "presentation/common_widgets/warning_dialog.h"
#include "presentation/common_widgets/window_widget.h"
#include "presentation/localization/localization.h"

#include <QApplication>

namespace {
QPointer<QWidget>& explicitHost() {
    static QPointer<QWidget> host;
    return host;
}

AppDialogs::ContentFactory& languageFactory() {
    static AppDialogs::ContentFactory factory;
    return factory;
}

AppDialogs::ContentFactory& updateFactory() {
    static AppDialogs::ContentFactory factory;
    return factory;
}

AppDialogs::CreateBundleNameFactory& createBundleNameFactory() {
    static AppDialogs::CreateBundleNameFactory factory;
    return factory;
}
} // namespace

void AppDialogs::setHost(QWidget* host) {
    explicitHost() = host;
}

QWidget* AppDialogs::host() {
    if (explicitHost())
        return explicitHost();
    const auto topLevels = QApplication::topLevelWidgets();
    for (QWidget* widget : topLevels)
        if (widget->objectName() == QLatin1String("ZelmoApp") && widget->isVisible())
            return widget;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* widget : topLevels)
        if (widget->isVisible() && widget->isWindow() && !(widget->windowFlags() & Qt::Popup))
            return widget;
    return nullptr;
}

QList<DialogRoute*> AppDialogs::openDialogs() {
    QList<DialogRoute*> routes;
    QWidget* window = host();
    if (!window)
        return routes;
    for (QObject* child : window->children())
        if (auto* route = qobject_cast<DialogRoute*>(child); route && !route->isFinished())
            routes.append(route);
    // Children are kept in stacking order.
    return routes;
}

QPointer<DialogRoute> AppDialogs::present(QWidget* content, DialogRoute::Options options) {
    QWidget* window = host();
    if (!window) {
        qCWarning(lcApp) << "a dialog was requested with no window to show it on";
        delete content;
        return {};
    }
    return new DialogRoute(window, content, options);
}

QCoro::Task<QVariant> AppDialogs::untilClosed(QPointer<DialogRoute> route) {
    if (!route || route->isFinished())
        co_return QVariant();
    co_return co_await route->closed();
}

bool AppDialogs::close(const QWidget* inside, const QVariant& result) {
    DialogRoute* route = DialogRoute::of(inside);
    if (!route)
        return false;
    route->finish(result);
    return true;
}

void AppDialogs::showServerError(const QString& message) {
    // Callers pass keys as well as texts translated already; only keys are looked up, so
    // that ready texts do not count as missing translations. A failure without any message
    // (a connection that was never made has none) still says that something went wrong
    // instead of showing an empty warning. Nobody waits; the dialog finishes by itself.
    showWarningDialog(message.trimmed().isEmpty() ? QStringLiteral("something_went_wrong") : message);
}

QCoro::Task<> AppDialogs::showWarningDialog(QString text) {
    co_await untilClosed(present(new WarningDialog(text), {.sizing = DialogRoute::Sizing::Natural}));
}

QCoro::Task<QVariant> AppDialogs::openSimpleDialog(QWidget* content, SimpleDialogOptions options) {
    DialogRoute::Options route{.barrierDismissible = options.barrierDismissible};
    if (options.wrapContent) {
        route.sizing = DialogRoute::Sizing::Fixed;
        route.fixedSize = wrappedContentSize;
    }
    co_return co_await untilClosed(present(content, route));
}

QCoro::Task<> AppDialogs::openWindowPopUp(QWidget* content, WindowPopUpOptions options) {
    auto* window = new WindowWidget(content, {.title = options.title,
                                              .onAddedFiles = options.onAddedFiles,
                                              .onNewNameApply = options.onNewNameApply,
                                              .textEditingController = options.textEditingController,
                                              .contentPadding = options.contentPadding});
    co_await untilClosed(present(window, {.sizing = DialogRoute::Sizing::Fill, .framed = false}));
}

QCoro::Task<> AppDialogs::openEditName(QString currentName, std::function<void(const QString&)> onNewName) {
    const QVariant result = co_await untilClosed(present(new RenameDialog(currentName), {}));
    if (result.typeId() == QMetaType::QString && onNewName)
        onNewName(result.toString());
}

QCoro::Task<std::optional<bool>> AppDialogs::askQuestion(QString questionKey, QString yesKey, QString noKey) {
    auto* question = new QuestionDialog(std::move(questionKey), std::move(yesKey), std::move(noKey));
    const QVariant result = co_await untilClosed(present(question, {}));
    if (result.typeId() != QMetaType::Bool)
        co_return std::nullopt;
    co_return result.toBool();
}

void AppDialogs::setLanguagePopUpFactory(ContentFactory factory) {
    languageFactory() = std::move(factory);
}

void AppDialogs::setUpdateWindowFactory(ContentFactory factory) {
    updateFactory() = std::move(factory);
}

QCoro::Task<> AppDialogs::openLanguagePopUp() {
    if (!languageFactory()) {
        qCWarning(lcApp) << "the language dialog has not been supplied";
        co_return;
    }
    co_await openSimpleDialog(languageFactory()(), {.wrapContent = false});
}

QCoro::Task<> AppDialogs::openUpdateDialog() {
    if (!updateFactory()) {
        qCWarning(lcApp) << "the update window has not been supplied";
        co_return;
    }
    co_await openSimpleDialog(updateFactory()(), {.barrierDismissible = false, .wrapContent = false});
}

void AppDialogs::setCreateBundleNameFactory(CreateBundleNameFactory factory) {
    createBundleNameFactory() = std::move(factory);
}

QCoro::Task<> AppDialogs::openCreateBundleName(std::function<void()> onDone) {
    if (!createBundleNameFactory()) {
        qCWarning(lcApp) << "the new-bundle dialog has not been supplied";
        co_return;
    }
    const DialogRoute::Options options{};
    QPointer<DialogRoute> route = present(createBundleNameFactory()(std::move(onDone)), options);
    co_await untilClosed(std::move(route));
}
