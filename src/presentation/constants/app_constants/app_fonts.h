#pragma once

#include <QByteArray>
#include <QString>

// The two font family names every text style uses. The bold name really begins with a
// space; it is registered under exactly that text.
class AppFonts {
public:
    struct Family {
        QString regular;
        QString bold;
    };

    static const Family& family();

    // Registers the bundled faces under the two family names. Needs a QGuiApplication.
    static void registerFonts();

private:
    static QByteArray faceData(const QString& resourcePath);
};
