#include "presentation/localization/qt_catalogue.h"

#include "core/logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

QtCatalogue& QtCatalogue::instance() {
    static QtCatalogue catalogue;
    return catalogue;
}

QStringList QtCatalogue::searchFolders() {
    QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    if (QCoreApplication::instance()) {
        const QDir program(QCoreApplication::applicationDirPath());
        folders << program.filePath(QStringLiteral("translations"))
                << program.filePath(QStringLiteral("../translations"));
    }
    folders.removeAll(QString());
    folders.removeDuplicates();
    return folders;
}

bool QtCatalogue::use(const QString& code) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app && m_installedOn != app) {
        QCoreApplication::installTranslator(this);
        m_installedOn = app;
    }
    m_catalogue.reset();
    m_loadedCode.clear();
    const QString name = QStringLiteral("qtbase_") + code;
    for (const QString& folder : searchFolders()) {
        auto catalogue = std::make_unique<QTranslator>();
        if (catalogue->load(name, folder)) {
            m_catalogue = std::move(catalogue);
            m_loadedCode = code;
            return true;
        }
    }
    // English is Qt's own language: it needs no catalogue.
    if (code != QLatin1String("en"))
        qCWarning(lcLocale) << "no catalogue" << name << "in" << searchFolders();
    return false;
}

QString QtCatalogue::translate(const char* context, const char* sourceText, const char* disambiguation,
                               int n) const {
    return m_catalogue ? m_catalogue->translate(context, sourceText, disambiguation, n) : QString();
}

bool QtCatalogue::isEmpty() const {
    return !m_catalogue || m_catalogue->isEmpty();
}
