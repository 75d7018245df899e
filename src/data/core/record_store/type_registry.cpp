#include "data/core/record_store/type_registry.h"

#include <string>

void TypeRegistry::registerAdapter(std::shared_ptr<const TypeAdapter> adapter) {
    const int id = adapter->typeId();
    if (id < 0 || id > maxTypeId)
        throw RecordStoreError("Type id " + std::to_string(id) + " is outside 0.." +
                               std::to_string(maxTypeId) + ".");
    if (isRegistered(id))
        throw RecordStoreError("There is already a record format for type id " + std::to_string(id) + ".");
    m_byType.emplace(adapter->type(), adapter.get());
    m_byId.emplace(id, std::move(adapter));
}

const TypeAdapter* TypeRegistry::adapterForId(int typeId) const {
    const auto it = m_byId.find(typeId);
    return it == m_byId.end() ? nullptr : it->second.get();
}

const TypeAdapter* TypeRegistry::adapterForType(std::type_index type) const {
    const auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second;
}
