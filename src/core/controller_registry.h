#pragma once

#include "core/controller.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

// Holds controllers by type. A controller put with an owner (the screen that created it)
// is removed when that owner is destroyed; one put without an owner lives until removed.
class ControllerRegistry {
public:
    static ControllerRegistry& instance();

    ControllerRegistry() = default;
    ControllerRegistry(const ControllerRegistry&) = delete;
    ControllerRegistry& operator=(const ControllerRegistry&) = delete;
    ~ControllerRegistry();

    // Registers `controller` under T and runs its onInit. A controller already registered
    // under T is closed and replaced.
    template <typename T>
    T* put(std::unique_ptr<T> controller, QObject* owner = nullptr) {
        T* raw = controller.get();
        add(std::type_index(typeid(T)), std::move(controller), owner);
        return raw;
    }

    template <typename T>
    T* find() const {
        const auto it = m_entries.find(std::type_index(typeid(T)));
        return it == m_entries.end() ? nullptr : static_cast<T*>(it->second.controller.get());
    }

    // Like find(), for controllers that must exist; throws when absent.
    template <typename T>
    T& get() const {
        T* controller = find<T>();
        if (!controller)
            throwMissing(typeid(T).name());
        return *controller;
    }

    template <typename T>
    bool remove() {
        return removeType(std::type_index(typeid(T)));
    }

    void removeOwnedBy(const QObject* owner);
    void clear();

private:
    struct Entry {
        std::unique_ptr<Controller> controller;
        const QObject* owner = nullptr;
        QMetaObject::Connection ownerWatch;
    };

    void add(std::type_index type, std::unique_ptr<Controller> controller, QObject* owner);
    bool removeType(std::type_index type);
    [[noreturn]] static void throwMissing(const char* typeName);

    std::unordered_map<std::type_index, Entry> m_entries;
};
