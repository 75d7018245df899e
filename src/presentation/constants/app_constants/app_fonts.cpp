#include "presentation/constants/app_constants/app_fonts.h"

#include "core/logging.h"

#include <QFont>
#include <QFontDatabase>
#include <QResource>

const AppFonts::Family& AppFonts::family() {
    static const Family names{QStringLiteral("Avenir-regular"), QStringLiteral(" Avenir-bold")};
    return names;
}

QByteArray AppFonts::faceData(const QString& resourcePath) {
    // Handed over in place: by file name, the database would copy each face (some 650 KB) out of
    // the program on registration and again for every font engine; the faces are not stored
    // compressed, so the bytes can be used where they lie and only the tables read are touched.
    const QResource resource(resourcePath);
    if (!resource.isValid())
        return {};
    if (resource.compressionAlgorithm() != QResource::NoCompression)
        return resource.uncompressedData();
    return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size());
}

void AppFonts::registerFonts() {
    // The faces ship under their own family name; the two names the styles ask for are
    // mapped onto it, so every style resolves to the bundled faces on every machine.
    QString bundled;
    for (const char* face : {"Regular", "Medium", "Semibold", "Bold", "Heavy", "Black"}) {
        const QString file = QStringLiteral(":/res/assets/fonts/Lato-%1.ttf").arg(QLatin1String(face));
        const int id = QFontDatabase::addApplicationFontFromData(faceData(file));
        if (id < 0) {
            qCWarning(lcApp) << "font asset could not be loaded:" << file;
            continue;
        }
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty() && bundled.isEmpty())
            bundled = families.first();
    }
    if (bundled.isEmpty())
        return;
    // The font matcher trims a family name before it looks for a substitute, so the bold name
    // is mapped under its trimmed form too; without it, a font made from the bold name alone
    // resolved to a system face.
    for (const QString& name : {family().regular, family().bold, family().bold.trimmed()})
        QFont::insertSubstitution(name, bundled);
}
