#pragma once

#include "data/core/record_store/binary_reader.h"
#include "data/core/record_store/binary_writer.h"
#include "data/core/record_store/type_registry.h"

#include <any>

// One stored value: a type byte, then its payload. Absent values, texts and the records
// of the registered formats; a record is its field count, then number and value per field.
class ValueCodec {
public:
    enum TypeByte : uint8_t { Absent = 0, Text = 4, FirstRecord = 32 };
    // Records inside records are only ever a damaged or hostile file; the limit keeps such
    // a file from exhausting the stack.
    static constexpr int maxNesting = 16;

    explicit ValueCodec(const TypeRegistry& registry) : m_registry(registry) {}

    // An empty std::any is the absent value. Throws RecordStoreError.
    std::any read(BinaryReader& reader) const { return read(reader, 0); }
    void write(BinaryWriter& writer, const std::any& value) const;

private:
    std::any read(BinaryReader& reader, int depth) const;
    std::any readRecord(BinaryReader& reader, int typeId, int depth) const;

    const TypeRegistry& m_registry;
};
