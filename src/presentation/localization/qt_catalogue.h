#pragma once

#include <QCoreApplication>
#include <QStringList>
#include <QTranslator>

#include <memory>

// Qt's own texts — the key names of the F1 sheet ("Strg", "Entf"), the file and folder pickers,
// the calendar — in the interface's language, from the catalogues Qt ships (qtbase_<code>.qm).
// One translator stays installed for the program's life and only the catalogue inside it is
// swapped: installing a translator anew would post a second language change to every window.
class QtCatalogue : public QTranslator {
    Q_OBJECT
public:
    static QtCatalogue& instance();

    // Loads the catalogue of `code` and installs the translator on the running application
    // (once). False when no catalogue of that language was found: Qt's English texts stay.
    bool use(const QString& code);
    // The language whose catalogue is loaded; empty when none is.
    QString loadedCode() const { return m_loadedCode; }

    // Where the catalogues are looked for, first hit wins: Qt's own translations folder, then
    // a "translations" folder beside and above the program (a Windows installation).
    static QStringList searchFolders();

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override;

private:
    QtCatalogue() = default;

    std::unique_ptr<QTranslator> m_catalogue;
    QString m_loadedCode;
    QCoreApplication* m_installedOn = nullptr;
};
