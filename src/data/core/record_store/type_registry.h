#pragma once

#include "data/core/record_store/type_adapter.h"

#include <map>
#include <memory>
#include <typeindex>

// The record formats the store knows, by type id (for reading) and by type (for writing).
class TypeRegistry {
public:
    // Type ids are stored as id + 32 in one byte, which leaves 0..223.
    static constexpr int maxTypeId = 223;

    // Throws RecordStoreError for an id outside 0..maxTypeId or one already in use.
    void registerAdapter(std::shared_ptr<const TypeAdapter> adapter);
    bool isRegistered(int typeId) const { return m_byId.contains(typeId); }

    const TypeAdapter* adapterForId(int typeId) const;
    const TypeAdapter* adapterForType(std::type_index type) const;

private:
    std::map<int, std::shared_ptr<const TypeAdapter>> m_byId;
    std::map<std::type_index, const TypeAdapter*> m_byType;
};
