#include "presentation/constants/app_constants/app_fonts.h"

#include "core/logging.h"

#include <QFont>
#include <QFontDatabase>

const AppFonts::Family& AppFonts::family() {
    static const Family names{QStringLiteral("Avenir-regular"), QStringLiteral(" Avenir-bold")};
    return names;
}

void AppFonts::registerFonts() {
    // The faces ship under their own family name; the two names the styles ask for are
    // mapped onto it, so every style resolves to the bundled faces on every machine.
    QString bundled;
    for (const char* face : {"Regular", "Medium", "Semibold", "Bold", "Heavy", "Black"}) {
        const QString file = QStringLiteral(":/res/assets/fonts/Lato-%1.ttf").arg(QLatin1String(face));
        const int id = QFontDatabase::addApplicationFont(file);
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
    QFont::insertSubstitution(family().regular, bundled);
    QFont::insertSubstitution(family().bold, bundled);
}
