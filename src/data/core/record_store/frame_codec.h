#pragma once

#include "data/core/record_store/frame.h"
#include "data/core/record_store/type_registry.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

// The frames of a box file: length (4 bytes, whole frame), key, value (left out for a
// deletion), CRC-32 over everything before it. Little-endian throughout.
class FrameCodec {
public:
    enum KeyType : uint8_t { IntegerKey = 0, TextKey = 1 };

    struct Decoded {
        std::vector<Frame> frames;
        // Bytes up to the end of the last good frame; the rest is a cut or damaged tail.
        qsizetype validLength = 0;
        QString stopReason;
    };

    explicit FrameCodec(const TypeRegistry& registry) : m_registry(registry) {}

    // Throws RecordStoreError for a key or value that cannot be written.
    QByteArray encode(const BoxKey& key, const std::any& value) const;
    QByteArray encodeDeletion(const BoxKey& key) const;

    // Reads frames until the bytes end or a frame is cut short, fails its checksum or has
    // an unreadable key; never throws for any input.
    Decoded decode(const QByteArray& bytes) const;

    static uint32_t crc32(const char* data, qsizetype size);

private:
    QByteArray frame(const BoxKey& key, const std::any* value) const;
    bool decodeFrame(const char* data, qsizetype size, Frame& frame, QString& problem) const;

    const TypeRegistry& m_registry;
};
