#pragma once

#include "data/core/record_store/box_file.h"
#include "data/core/record_store/box_key.h"
#include "data/core/record_store/frame_codec.h"
#include "data/core/record_store/record_store_error.h"
#include "data/core/record_store/type_registry.h"

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// One open box: its entries in memory and its file on disk. Writes go to the file first
// and change the entries only once they are on disk; every operation throws
// RecordStoreError when it cannot be done.
class Box {
public:
    // Reads the box file; a cut or damaged tail is cut off, keeping every frame before it.
    Box(const QString& folder, QString name, std::shared_ptr<const TypeRegistry> registry);

    const QString& name() const { return m_name; }
    QString path() const { return m_file.path(); }
    qsizetype length() const { return qsizetype(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    bool containsKey(const BoxKey& key) const { return m_entries.contains(key); }
    std::vector<BoxKey> keys() const;

    // The value under the key, as stored: empty for an absent value. Throws for a value
    // that could not be read back from the file.
    std::any get(const BoxKey& key) const;
    // The value of the last key in key order, or empty for an empty box.
    std::any lastValue() const;

    template <typename T> std::optional<T> get(const BoxKey& key) const { return typed<T>(get(key)); }
    template <typename T> std::optional<T> lastValue() const { return typed<T>(lastValue()); }

    void put(const BoxKey& key, const std::any& value);
    // Stores under a new integer key, one above the highest this box has seen; returns it.
    uint32_t add(const std::any& value);
    void remove(const BoxKey& key);
    // Empties the box and its file.
    void clear();
    // Clear, then put/add, as one step that a crash cannot split: the box holds either
    // what it held before or only the new value.
    void clearThenPut(const BoxKey& key, const std::any& value);
    uint32_t clearThenAdd(const std::any& value);

private:
    struct Entry {
        std::any value;
        QString error;
    };

    template <typename T> static std::optional<T> typed(const std::any& value) {
        if (!value.has_value())
            return std::nullopt;
        if (const T* typedValue = std::any_cast<T>(&value))
            return *typedValue;
        throw RecordStoreError("The stored value has another type than the one asked for.");
    }

    void load();
    void apply(const Frame& frame);
    uint32_t nextKey() const;

    QString m_name;
    std::shared_ptr<const TypeRegistry> m_registry;
    FrameCodec m_codec;
    BoxFile m_file;
    std::map<BoxKey, Entry> m_entries;
    // The highest integer key this box has used, so keys are not handed out twice.
    std::optional<uint32_t> m_highestKey;
};
