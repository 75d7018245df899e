#include "icon_sheet.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    // A sheet needs no screen; run headless unless a platform was chosen explicitly.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders the application's icons into one sheet."));
    parser.addHelpOption();
    const QCommandLineOption dirOption(QStringLiteral("dir"), QStringLiteral("Folder of the SVG files."),
                                       QStringLiteral("folder"), QStringLiteral(ZELMO_IMAGES_DIR));
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("Icon size in pixels."),
                                        QStringLiteral("pixels"), QStringLiteral("48"));
    const QCommandLineOption onlyOption(QStringLiteral("only"),
                                        QStringLiteral("Comma-separated file names to draw."),
                                        QStringLiteral("names"));
    parser.addOptions({dirOption, sizeOption, onlyOption});
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("PNG file to write."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(1);

    IconSheet sheet(parser.value(dirOption), parser.value(sizeOption).toInt());
    if (parser.isSet(onlyOption))
        sheet.setOnly(parser.value(onlyOption).split(u',', Qt::SkipEmptyParts));
    const QImage image = sheet.render();
    QTextStream err(stderr);
    for (const QString& problem : sheet.problems())
        err << problem << '\n';
    const QString output = parser.positionalArguments().first();
    if (!image.save(output)) {
        err << "cannot write " << output << '\n';
        return 1;
    }
    return sheet.problems().isEmpty() ? 0 : 2;
}
