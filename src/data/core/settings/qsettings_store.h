#pragma once

#include "core/leftover_sweeper.h"
#include "core/settings_store.h"

#include <QSettings>

// The settings store on the platform's per-user preferences (QSettings with the
// organisation and application names set in main).
class QSettingsStore final : public SettingsStore {
public:
    QSettingsStore() = default;
    explicit QSettingsStore(const QString& fileName) : m_settings(fileName, QSettings::IniFormat) {}

    std::optional<QString> getString(const QString& key) const override;
    std::optional<int> getInt(const QString& key) const override;
    std::optional<bool> getBool(const QString& key) const override;

    void setString(const QString& key, const QString& value) override;
    void setInt(const QString& key, int value) override;
    void setBool(const QString& key, bool value) override;
    void remove(const QString& key) override;

    // The work files and the lock an interrupted write leaves next to the settings file
    // (nothing where the settings are no file).
    LeftoverSweeper::WorkFiles leftovers() const;

private:
    mutable QSettings m_settings;
};
