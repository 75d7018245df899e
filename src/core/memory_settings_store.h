#pragma once

#include "core/settings_store.h"

#include <QHash>
#include <QVariant>

// A SettingsStore that lives in memory, for tests and tools.
class MemorySettingsStore final : public SettingsStore {
public:
    std::optional<QString> getString(const QString& key) const override { return typed<QString>(key); }
    std::optional<int> getInt(const QString& key) const override { return typed<int>(key); }
    std::optional<bool> getBool(const QString& key) const override { return typed<bool>(key); }

    void setString(const QString& key, const QString& value) override { m_values.insert(key, value); }
    void setInt(const QString& key, int value) override { m_values.insert(key, value); }
    void setBool(const QString& key, bool value) override { m_values.insert(key, value); }
    void remove(const QString& key) override { m_values.remove(key); }

private:
    template <typename T>
    std::optional<T> typed(const QString& key) const {
        const auto it = m_values.constFind(key);
        if (it == m_values.constEnd() || it->metaType() != QMetaType::fromType<T>())
            return std::nullopt;
        return it->template value<T>();
    }

    QHash<QString, QVariant> m_values;
};
