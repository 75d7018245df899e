#include "core/controller_registry.h"

#include <stdexcept>
#include <string>
#include <vector>

ControllerRegistry& ControllerRegistry::instance() {
    static ControllerRegistry registry;
    return registry;
}

ControllerRegistry::~ControllerRegistry() { clear(); }

void ControllerRegistry::add(std::type_index type, std::unique_ptr<Controller> controller, QObject* owner) {
    removeType(type);
    Entry entry;
    entry.controller = std::move(controller);
    entry.owner = owner;
    if (owner) {
        entry.ownerWatch = QObject::connect(owner, &QObject::destroyed, [this, owner] { removeOwnedBy(owner); });
    }
    Controller* raw = entry.controller.get();
    m_entries.emplace(type, std::move(entry));
    raw->onInit();
}

bool ControllerRegistry::removeType(std::type_index type) {
    auto it = m_entries.find(type);
    if (it == m_entries.end())
        return false;
    Entry entry = std::move(it->second);
    m_entries.erase(it);
    QObject::disconnect(entry.ownerWatch);
    entry.controller->onClose();
    return true;
}

void ControllerRegistry::removeOwnedBy(const QObject* owner) {
    std::vector<std::type_index> owned;
    for (const auto& [type, entry] : m_entries)
        if (entry.owner == owner)
            owned.push_back(type);
    for (const auto& type : owned)
        removeType(type);
}

void ControllerRegistry::clear() {
    while (!m_entries.empty())
        removeType(m_entries.begin()->first);
}

void ControllerRegistry::throwMissing(const char* typeName) {
    throw std::logic_error(std::string("controller not registered: ") + typeName);
}
