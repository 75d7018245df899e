#pragma once

#include <QString>

#include <optional>

// The per-user store of small preferences: texts, integers and booleans by key. Behind an
// interface so that tests run on memory and nothing reaches a global.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual std::optional<QString> getString(const QString& key) const = 0;
    virtual std::optional<int> getInt(const QString& key) const = 0;
    virtual std::optional<bool> getBool(const QString& key) const = 0;

    virtual void setString(const QString& key, const QString& value) = 0;
    virtual void setInt(const QString& key, int value) = 0;
    virtual void setBool(const QString& key, bool value) = 0;

    virtual void remove(const QString& key) = 0;
};
