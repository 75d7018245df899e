#include "data/core/record_store/record_store.h"

std::shared_ptr<Box> RecordStore::openBox(const QString& name) {
    if (m_folder.isEmpty())
        throw RecordStoreError("The record store has not been prepared.");
    if (auto box = m_open[name].lock())
        return box;
    auto box = std::make_shared<Box>(m_folder, name, m_registry);
    m_open[name] = box;
    return box;
}

bool RecordStore::isBoxOpen(const QString& name) const {
    const auto it = m_open.find(name);
    return it != m_open.end() && !it->second.expired();
}
