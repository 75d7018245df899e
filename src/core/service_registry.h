#pragma once

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <utility>

// Lazily created singletons, looked up by type and an optional instance name. A factory
// runs at the first lookup and receives the registry to find its own dependencies, so
// the order of registration does not matter; every registration must be complete before
// the first lookup, and registering a type and name twice is an error.
class ServiceRegistry {
public:
    class Error : public std::logic_error {
    public:
        using std::logic_error::logic_error;
    };

    template <typename T>
    using Factory = std::function<std::shared_ptr<T>(ServiceRegistry&)>;

    // The registry of the running program.
    static ServiceRegistry& instance();

    template <typename T>
    void registerLazySingleton(Factory<T> factory, const QString& name = {}) {
        add(key<T>(name), [factory = std::move(factory)](ServiceRegistry& registry) {
            return std::static_pointer_cast<void>(factory(registry));
        });
    }

    // Registers an already built object (tests and platform adapters).
    template <typename T>
    void registerInstance(std::shared_ptr<T> object, const QString& name = {}) {
        add(key<T>(name), [object](ServiceRegistry&) { return std::static_pointer_cast<void>(object); });
    }

    template <typename T>
    std::shared_ptr<T> get(const QString& name = {}) {
        return std::static_pointer_cast<T>(resolve(key<T>(name)));
    }

    template <typename T>
    bool isRegistered(const QString& name = {}) const {
        return m_entries.contains(key<T>(name));
    }

    template <typename T>
    bool isCreated(const QString& name = {}) const {
        const auto it = m_entries.find(key<T>(name));
        return it != m_entries.end() && it->second.object != nullptr;
    }

    // Forgets every registration and every created object; for tests.
    void reset();

private:
    struct Key {
        std::type_index type;
        QString name;
        bool operator<(const Key& other) const {
            return type != other.type ? type < other.type : name < other.name;
        }
    };
    struct Entry {
        std::function<std::shared_ptr<void>(ServiceRegistry&)> factory;
        std::shared_ptr<void> object;
        bool creating = false;
    };

    template <typename T>
    static Key key(const QString& name) {
        return Key{std::type_index(typeid(T)), name};
    }
    static QString describe(const Key& key);

    void add(Key key, std::function<std::shared_ptr<void>(ServiceRegistry&)> factory);
    std::shared_ptr<void> resolve(const Key& key);

    std::map<Key, Entry> m_entries;
    bool m_lookedUp = false;
};
