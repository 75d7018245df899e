#pragma once

#include "data/core/record_store/box.h"
#include "data/core/record_store/type_registry.h"

#include <QString>
#include <map>
#include <memory>

// The boxes of one folder and the record formats they are read with. A box stays open
// while anyone holds it: operations that overlap share the one open box, and the file is
// closed (and its lock released) when the last holder lets go.
class RecordStore {
public:
    void setFolder(const QString& folder) { m_folder = folder; }
    const QString& folder() const { return m_folder; }

    // Throws RecordStoreError for an id outside 0..223 or one already in use.
    void registerAdapter(std::shared_ptr<const TypeAdapter> adapter) {
        m_registry->registerAdapter(std::move(adapter));
    }
    bool isAdapterRegistered(int typeId) const { return m_registry->isRegistered(typeId); }

    // Throws RecordStoreError when the store has no folder or the box cannot be opened.
    std::shared_ptr<Box> openBox(const QString& name);
    bool isBoxOpen(const QString& name) const;

private:
    QString m_folder;
    std::shared_ptr<TypeRegistry> m_registry = std::make_shared<TypeRegistry>();
    std::map<QString, std::weak_ptr<Box>> m_open;
};
