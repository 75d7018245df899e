#include "data/core/record_store/value_codec.h"

#include "data/core/record_store/record_store_error.h"

#include <string>

std::any ValueCodec::read(BinaryReader& reader, int depth) const {
    const uint8_t type = reader.readByte();
    if (type == Absent)
        return {};
    if (type == Text)
        return reader.readUtf8(qsizetype(reader.readUint32()));
    if (type >= FirstRecord)
        return readRecord(reader, type - FirstRecord, depth);
    throw RecordStoreError("Unsupported value type " + std::to_string(type) + ".");
}

std::any ValueCodec::readRecord(BinaryReader& reader, int typeId, int depth) const {
    const TypeAdapter* adapter = m_registry.adapterForId(typeId);
    if (!adapter)
        throw RecordStoreError("No record format for type id " + std::to_string(typeId) + ".");
    if (depth >= maxNesting)
        throw RecordStoreError("Records are nested too deeply.");
    RecordFields fields;
    const uint8_t count = reader.readByte();
    for (int i = 0; i < count; ++i) {
        const uint8_t number = reader.readByte();
        fields.set(number, read(reader, depth + 1));
    }
    return adapter->fromFields(fields);
}

void ValueCodec::write(BinaryWriter& writer, const std::any& value) const {
    if (!value.has_value()) {
        writer.writeByte(Absent);
        return;
    }
    if (const auto* text = std::any_cast<QString>(&value)) {
        writer.writeByte(Text);
        writer.writeText(*text);
        return;
    }
    const TypeAdapter* adapter = m_registry.adapterForType(value.type());
    if (!adapter)
        throw RecordStoreError(std::string("No record format registered for ") + value.type().name() + ".");
    const RecordFields fields = adapter->toFields(value);
    if (fields.count() > 255)
        throw RecordStoreError("A record has more than 255 fields.");
    writer.writeByte(uint8_t(FirstRecord + adapter->typeId()));
    writer.writeByte(uint8_t(fields.count()));
    for (const auto& [number, field] : fields.all()) {
        writer.writeByte(number);
        write(writer, field);
    }
}
