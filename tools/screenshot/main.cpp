// Renders every registered scene in each requested language to <out>/<scene>_<lang>.png.
//   zelmo-screenshot <out-dir> [--lang en,de,hr] [--only name,name] | --list | --help
#include "core/app_identity.h"
#include "core/controller_registry.h"
#include "core/memory_settings_store.h"
#include "core/service_registry.h"
#include "di/init_di.h"
#include "presentation/app_binding.h"
#include "presentation/common_widgets/authorized_image_loader.h"
#include "presentation/constants/app_constants/app_fonts.h"
#include "presentation/constants/app_constants/app_theme.h"
#include "presentation/localization/lang_utils.h"
#include "presentation/localization/localization.h"
#include "invented_picture_network.h"
#include "scene_registry.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTest>
#include <cstdio>

namespace {
int refuse(const QCommandLineParser& parser, const QString& message) {
    std::fprintf(stderr, "zelmo-screenshot: %s\n\n%s", qPrintable(message), qPrintable(parser.helpText()));
    return 2;
}

QStringList sceneNames() {
    QStringList names;
    for (const Scene& scene : SceneRegistry::scenes())
        names.append(scene.name);
    return names;
}
} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    AppIdentity::setCurrent(AppIdentity(QStringLiteral("1.0.0"), AppIdentity::Channel::test));
    AppTheme::apply(application);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Renders screens of ZelmoDesktop from invented data, offscreen, to OUT/<scene>_<language>.png."));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and exits."));
    const QCommandLineOption lang(QStringLiteral("lang"),
                                  QStringLiteral("The languages, comma-separated (default: en; known: %1).")
                                      .arg(LangUtils::supportedCodes().join(u',')),
                                  QStringLiteral("codes"), QStringLiteral("en"));
    const QCommandLineOption only(QStringLiteral("only"),
                                  QStringLiteral("Only these scenes, comma-separated (default: all; see --list)."),
                                  QStringLiteral("scenes"));
    const QCommandLineOption list(QStringLiteral("list"), QStringLiteral("Lists the scenes and exits."));
    parser.addOptions({help, lang, only, list});
    parser.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("The folder the pictures are written to."));
    // Unknown options and missing values are refused instead of being taken for the folder.
    if (!parser.parse(QCoreApplication::arguments()))
        return refuse(parser, parser.errorText());
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(list)) {
        for (const QString& name : sceneNames())
            std::printf("%s\n", qPrintable(name));
        return 0;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return refuse(parser, positional.isEmpty() ? QStringLiteral("no output folder given")
                                                   : QStringLiteral("one output folder only, got: %1")
                                                         .arg(positional.join(u' ')));
    const QString outDir = positional.first();
    const QStringList languages = parser.value(lang).split(u',', Qt::SkipEmptyParts);
    for (const QString& language : languages)
        if (!LangUtils::supportedCodes().contains(language))
            return refuse(parser, QStringLiteral("unknown language: %1").arg(language));
    if (languages.isEmpty())
        return refuse(parser, QStringLiteral("no language given"));
    const QStringList onlyScenes = parser.value(only).split(u',', Qt::SkipEmptyParts);
    for (const QString& name : onlyScenes)
        if (!sceneNames().contains(name))
            return refuse(parser, QStringLiteral("unknown scene: %1 (see --list)").arg(name));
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
            if (!onlyScenes.isEmpty() && !onlyScenes.contains(scene.name))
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
