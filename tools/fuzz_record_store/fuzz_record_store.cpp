// Feeds arbitrary bytes to the box-file reader as if they were a box file. Besides the
// sanitizers' checks it asserts what opening a box relies on: the good frames tile the
// kept prefix exactly, and every value read writes back to bytes that read the same.
// Each input is read twice: as it is, and with the checksum of every frame it outlines
// set right, so that mutations reach the key and value readers behind the checksum.

#include "data/core/record_store/frame_codec.h"
#include "data/core/record_store/record_store_error.h"
#include "fuzz_registry.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

void checkRoundTrip(const FrameCodec& codec, const Frame& frame) {
    QByteArray written;
    try {
        written = frame.deletion ? codec.encodeDeletion(frame.key) : codec.encode(frame.key, frame.value);
    } catch (const RecordStoreError&) {
        // A text key of invalid UTF-8 can grow past 255 bytes once repaired; such a key was
        // never written by the store and cannot be written back.
        return;
    }
    const FrameCodec::Decoded again = codec.decode(written);
    check(again.frames.size() == 1 && again.validLength == written.size());
    const Frame& reread = again.frames.front();
    check(reread.key == frame.key && reread.deletion == frame.deletion && reread.error.isEmpty());
    if (!frame.deletion)
        check(codec.encode(reread.key, reread.value) == written);
}

void checkDecoding(const FrameCodec& codec, const QByteArray& bytes) {
    const FrameCodec::Decoded decoded = codec.decode(bytes);

    check(decoded.validLength >= 0 && decoded.validLength <= bytes.size());
    check((decoded.validLength == bytes.size()) == decoded.stopReason.isEmpty());
    qsizetype offset = 0;
    for (const Frame& frame : decoded.frames) {
        check(frame.offset == offset && frame.length >= 10);
        offset += frame.length;
        if (frame.error.isEmpty())
            checkRoundTrip(codec, frame);
    }
    check(offset == decoded.validLength);
}

uint32_t readUint32(const char* at) {
    const auto* b = reinterpret_cast<const uint8_t*>(at);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

QByteArray withChecksumsSet(QByteArray bytes) {
    qsizetype offset = 0;
    while (bytes.size() - offset >= 4) {
        const qsizetype length = readUint32(bytes.constData() + offset);
        if (length < 10 || length > bytes.size() - offset)
            break;
        const uint32_t crc = FrameCodec::crc32(bytes.constData() + offset, length - 4);
        for (int i = 0; i < 4; ++i)
            bytes[offset + length - 4 + i] = char(crc >> (8 * i));
        offset += length;
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FrameCodec codec(fuzzRegistry());
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    checkDecoding(codec, bytes);
    checkDecoding(codec, withChecksumsSet(bytes));
    return 0;
}
