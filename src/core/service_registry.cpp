#include "core/service_registry.h"

ServiceRegistry& ServiceRegistry::instance() {
    static ServiceRegistry registry;
    return registry;
}

void ServiceRegistry::reset() {
    // Objects may hold others of the registry; drop them outside the map's own destructor.
    auto entries = std::move(m_entries);
    m_entries.clear();
    m_lookedUp = false;
    entries.clear();
}

QString ServiceRegistry::describe(const Key& key) {
    QString text = QString::fromLatin1(key.type.name());
    if (!key.name.isEmpty())
        text += QStringLiteral(" named \"%1\"").arg(key.name);
    return text;
}

void ServiceRegistry::add(Key key, std::function<std::shared_ptr<void>(ServiceRegistry&)> factory) {
    if (m_lookedUp)
        throw Error(("registration after the first lookup: " + describe(key)).toStdString());
    if (m_entries.contains(key))
        throw Error(("registered twice: " + describe(key)).toStdString());
    m_entries.emplace(std::move(key), Entry{std::move(factory), nullptr, false});
}

std::shared_ptr<void> ServiceRegistry::resolve(const Key& key) {
    m_lookedUp = true;
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        throw Error(("not registered: " + describe(key)).toStdString());
    Entry& entry = it->second;
    if (entry.object)
        return entry.object;
    if (entry.creating)
        throw Error(("dependency cycle through " + describe(key)).toStdString());
    entry.creating = true;
    std::shared_ptr<void> object;
    try {
        object = entry.factory(*this);
    } catch (...) {
        entry.creating = false;
        throw;
    }
    entry.creating = false;
    if (!object)
        throw Error(("factory returned nothing: " + describe(key)).toStdString());
    entry.object = object;
    return object;
}
