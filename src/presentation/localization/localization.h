#pragma once

#include "core/json.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

class SettingsStore;

// The translation tables (one JSON object per language among the assets) and the current
// language. A change is remembered under the setting "locale", becomes the default QLocale,
// loads Qt's own catalogue of that language (QtCatalogue), and reaches every widget as a
// QEvent::LanguageChange so that each retranslates itself.
class Localization : public QObject {
    Q_OBJECT
public:
    static Localization& instance();

    // Restores the language of the last run; with none stored, the system's language when
    // it is supported, otherwise the fallback (the first supported language).
    void init(SettingsStore* store);

    QString currentCode() const { return m_code; }
    void setLanguage(const QString& code);

    // The text of `key` in the current language, or the key itself when the table lacks it.
    QString text(const QString& key) const;
    // Whether the current language has a text for `key`.
    bool has(const QString& key) const { return m_table.contains(key); }

    // The table of a language as shipped; empty when there is none.
    static Json loadTable(const QString& code);

Q_SIGNALS:
    void languageChanged(const QString& code);

private:
    Localization() = default;
    void apply(const QString& code);

    SettingsStore* m_store = nullptr;
    QString m_code;
    QHash<QString, QString> m_table;
    mutable QSet<QString> m_reportedMissing;
};

// Shorthand for Localization::instance().text(key).
QString translate(const QString& key);
inline QString translate(const char* key) {
    return translate(QString::fromUtf8(key));
}

// The translation when `text` is a translation key, else `text` as it stands: for messages
// that arrive either as keys or as texts translated already.
QString translateIfKey(const QString& text);
