#include "data/core/settings/qsettings_store.h"

#include <QFileInfo>

// QSettings keeps values of INI and registry stores as text, so each read converts back
// and treats a value that does not convert as absent.

std::optional<QString> QSettingsStore::getString(const QString& key) const {
    const QVariant value = m_settings.value(key);
    if (!value.isValid() || !value.canConvert<QString>())
        return std::nullopt;
    return value.toString();
}

std::optional<int> QSettingsStore::getInt(const QString& key) const {
    const QVariant value = m_settings.value(key);
    bool ok = false;
    const int number = value.toInt(&ok);
    return value.isValid() && ok ? std::optional<int>(number) : std::nullopt;
}

std::optional<bool> QSettingsStore::getBool(const QString& key) const {
    const QVariant value = m_settings.value(key);
    if (!value.isValid())
        return std::nullopt;
    if (value.metaType() == QMetaType::fromType<bool>())
        return value.toBool();
    const QString text = value.toString();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return std::nullopt;
}

// QSettings writes on its own schedule; a program killed in between would forget the write
// (a login cooldown, say), so each write goes to disk at once.
void QSettingsStore::setString(const QString& key, const QString& value) {
    m_settings.setValue(key, value);
    m_settings.sync();
}

void QSettingsStore::setInt(const QString& key, int value) {
    m_settings.setValue(key, value);
    m_settings.sync();
}

void QSettingsStore::setBool(const QString& key, bool value) {
    m_settings.setValue(key, value);
    m_settings.sync();
}

void QSettingsStore::remove(const QString& key) {
    m_settings.remove(key);
    m_settings.sync();
}

LeftoverSweeper::WorkFiles QSettingsStore::leftovers() const {
#ifdef Q_OS_WIN
    if (m_settings.format() == QSettings::NativeFormat)
        return {};
#endif
    // QSettings saves through QSaveFile ("<name>.XXXXXX", renamed over the file) under a
    // QLockFile "<name>.lock".
    const QFileInfo file(m_settings.fileName());
    const QString name = QRegularExpression::escape(file.fileName());
    return {file.absolutePath(), QRegularExpression(name + QStringLiteral("\\.[A-Za-z0-9]{6}")),
            file.fileName() + QStringLiteral(".lock")};
}
