// Renders every registered scene in each requested language to <out>/<scene>_<lang>.png.
//   zelmo-screenshot <out-dir> [--lang en,de] [--only name,name]
#include "core/app_identity.h"
#include "core/controller_registry.h"
#include "core/memory_settings_store.h"
#include "core/service_registry.h"
#include "di/init_di.h"
#include "presentation/app_binding.h"
#include "presentation/common_widgets/authorized_image_loader.h"
#include "presentation/constants/app_constants/app_fonts.h"
#include "presentation/constants/app_constants/app_theme.h"
#include "presentation/localization/localization.h"
#include "invented_picture_network.h"
#include "scene_registry.h"

#include <QApplication>
#include <QDir>
#include <QTest>

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    AppIdentity::setCurrent(AppIdentity(QStringLiteral("1.0.0"), AppIdentity::Channel::test));
    AppTheme::apply(application);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        qWarning("usage: zelmo-screenshot <out-dir> [--lang en,de] [--only scene,scene]");
        return 2;
    }
    const QString outDir = args.takeFirst();
    QStringList languages{QStringLiteral("en")};
    QStringList only;
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--lang"))
            languages = args[i + 1].split(u',');
        else if (args[i] == QLatin1String("--only"))
            only = args[i + 1].split(u',');
    }
    QDir().mkpath(outDir);

    auto settings = std::make_shared<MemorySettingsStore>();
    Localization::instance().init(settings.get());
    AppFonts::registerFonts();
    ServiceRegistry::instance().registerInstance<SettingsStore>(settings);
    // Pictures come from an invented network, signed in with an invented token: scenes show
    // pictures without a server.
    ServiceRegistry::instance().registerInstance(std::make_shared<AuthorizedImageLoader>(
        std::make_shared<InventedPictureNetwork>(),
        []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("scene-token"); }));
    initDi([]() -> QCoro::Task<bool> { co_return false; }, ServiceRegistry::instance());
    AppBinding::dependencies();

    int written = 0;
    for (const QString& language : languages) {
        Localization::instance().setLanguage(language);
        for (const Scene& scene : SceneRegistry::scenes()) {
            if (!only.isEmpty() && !only.contains(scene.name))
                continue;
            QWidget* widget = scene.build();
            widget->show();
            if (!QTest::qWaitForWindowExposed(widget, 5000))
                qWarning("scene %s was not exposed", qPrintable(scene.name));
            // Let queued work (first-frame hooks, layouts, loaded pictures) settle.
            for (int round = 0; round < scene.settleMs / 10; ++round)
                QTest::qWait(10);
            const QString file = QDir(outDir).filePath(QStringLiteral("%1_%2.png").arg(scene.name, language));
            if (widget->grab().save(file))
                ++written;
            else
                qWarning("could not write %s", qPrintable(file));
            delete widget;
        }
    }
    ControllerRegistry::instance().clear();
    qInfo("%d screenshots in %s", written, qPrintable(outDir));
    return written > 0 ? 0 : 1;
}
