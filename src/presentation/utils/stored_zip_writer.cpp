#include "presentation/utils/stored_zip_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QtEndian>
#include <zlib.h>

namespace {
constexpr quint32 localHeaderSignature = 0x04034b50;
constexpr quint32 centralHeaderSignature = 0x02014b50;
constexpr quint32 endSignature = 0x06054b50;
constexpr quint32 zip64EndSignature = 0x06064b50;
constexpr quint32 zip64LocatorSignature = 0x07064b50;
constexpr quint16 zip64ExtraId = 0x0001;
constexpr quint16 utf8NamesFlag = 1 << 11;
constexpr quint16 versionClassic = 20; // 2.0: stored entries, folders
constexpr quint16 versionZip64 = 45;   // 4.5: ZIP64 records
constexpr quint16 madeOnUnix = 3 << 8;
// Regular file, rw-r--r--: without it, extractors that honour Unix modes create unreadable files.
constexpr quint32 externalAttributes = 0100644u << 16;
constexpr quint32 max32 = 0xffffffffu;
constexpr quint16 max16 = 0xffffu;
constexpr qint64 crcOffsetInLocalHeader = 14;

// Little-endian fields, appended in order.
class Fields {
public:
    Fields& u16(quint16 value) { return put(value); }
    Fields& u32(quint32 value) { return put(value); }
    Fields& u64(quint64 value) { return put(value); }
    Fields& bytes(const QByteArray& value) {
        m_bytes += value;
        return *this;
    }
    const QByteArray& data() const { return m_bytes; }

private:
    template <typename T> Fields& put(T value) {
        char raw[sizeof(T)];
        qToLittleEndian(value, raw);
        m_bytes.append(raw, sizeof(T));
        return *this;
    }
    QByteArray m_bytes;
};

void dosDateTime(const QDateTime& when, quint16& time, quint16& date) {
    const QDateTime local = when.isValid() ? when.toLocalTime() : QDateTime::currentDateTime();
    const QDate day = local.date();
    if (day.year() < 1980) { // the format starts in 1980
        time = 0;
        date = (1 << 5) | 1;
        return;
    }
    const QTime clock = local.time();
    time = quint16((clock.hour() << 11) | (clock.minute() << 5) | (clock.second() / 2));
    date = quint16(((qMin(day.year(), 2107) - 1980) << 9) | (day.month() << 5) | day.day());
}

// A name every extractor puts inside the folder it extracts to.
bool isPlainEntryName(const QString& name, const QByteArray& utf8) {
    if (name.isEmpty() || utf8.size() > max16 || name.startsWith(QLatin1Char('/')) ||
        name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return false;
    for (const QStringView segment : QStringView(name).split(QLatin1Char('/')))
        if (segment == u".." || segment == u"." || segment.contains(QLatin1Char(':')))
            return false;
    return true;
}
} // namespace

StoredZipWriter::StoredZipWriter(QIODevice* device) : m_device(device) {}

bool StoredZipWriter::fail(const QString& message) {
    if (m_error.isEmpty())
        m_error = message;
    return false;
}

bool StoredZipWriter::write(const QByteArray& bytes) {
    if (m_device->write(bytes) != bytes.size())
        return fail(QStringLiteral("writing the archive failed: %1").arg(m_device->errorString()));
    return true;
}

bool StoredZipWriter::needsZip64(quint64 value) const {
    return m_forceZip64 || value >= max32;
}

bool StoredZipWriter::addFile(const QString& entryName, const QString& path) {
    if (!m_error.isEmpty())
        return false;
    if (m_finished)
        return fail(QStringLiteral("the archive is finished already"));
    if (!m_device || !m_device->isWritable() || m_device->isSequential())
        return fail(QStringLiteral("the archive needs a seekable device open for writing"));

    Entry entry;
    entry.name = entryName.toUtf8();
    if (!isPlainEntryName(entryName, entry.name))
        return fail(QStringLiteral("not a plain entry name: %1").arg(entryName));
    const QByteArray folded = entryName.toCaseFolded().toUtf8();
    if (m_names.contains(folded))
        return fail(QStringLiteral("the archive has an entry of that name already: %1").arg(entryName));

    const QFileInfo info(path);
    if (!info.isFile())
        return fail(QStringLiteral("not a file: %1").arg(path));
    entry.size = quint64(info.size());
    entry.offset = quint64(m_device->pos());
    entry.zip64 = needsZip64(entry.size);
    dosDateTime(info.lastModified(), entry.dosTime, entry.dosDate);

    if (!write(localHeader(entry)) || !streamFile(path, entry))
        return false;

    // The checksum is known only now; its place in the header was kept.
    const qint64 end = m_device->pos();
    char crc[4];
    qToLittleEndian(entry.crc, crc);
    if (!m_device->seek(qint64(entry.offset) + crcOffsetInLocalHeader) || m_device->write(crc, 4) != 4 ||
        !m_device->seek(end))
        return fail(QStringLiteral("writing the archive failed: %1").arg(m_device->errorString()));

    m_names.insert(folded);
    m_entries.append(entry);
    return true;
}

bool StoredZipWriter::streamFile(const QString& path, Entry& entry) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    if (m_buffer.size() != chunkBytes)
        m_buffer.resize(chunkBytes);
    uLong crc = crc32(0L, Z_NULL, 0);
    quint64 streamed = 0;
    for (;;) {
        const qint64 read = file.read(m_buffer.data(), chunkBytes);
        if (read < 0)
            return fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        if (read == 0)
            break;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(m_buffer.constData()), uInt(read));
        if (m_device->write(m_buffer.constData(), read) != read)
            return fail(QStringLiteral("writing the archive failed: %1").arg(m_device->errorString()));
        streamed += quint64(read);
    }
    // The header announced the size seen before reading.
    if (streamed != entry.size)
        return fail(QStringLiteral("%1 changed while it was added").arg(path));
    entry.crc = quint32(crc);
    return true;
}

QByteArray StoredZipWriter::localHeader(const Entry& entry) const {
    Fields extra;
    if (entry.zip64)
        extra.u16(zip64ExtraId).u16(16).u64(entry.size).u64(entry.size);
    const quint32 size32 = entry.zip64 ? max32 : quint32(entry.size);
    Fields header;
    header.u32(localHeaderSignature)
        .u16(entry.zip64 ? versionZip64 : versionClassic)
        .u16(utf8NamesFlag)
        .u16(0) // stored
        .u16(entry.dosTime)
        .u16(entry.dosDate)
        .u32(0) // checksum, filled in after the data
        .u32(size32)
        .u32(size32)
        .u16(quint16(entry.name.size()))
        .u16(quint16(extra.data().size()))
        .bytes(entry.name)
        .bytes(extra.data());
    return header.data();
}

QByteArray StoredZipWriter::centralHeader(const Entry& entry) const {
    const bool bigSize = entry.zip64 || needsZip64(entry.size);
    const bool bigOffset = needsZip64(entry.offset);
    Fields values;
    if (bigSize)
        values.u64(entry.size).u64(entry.size);
    if (bigOffset)
        values.u64(entry.offset);
    Fields extra;
    if (!values.data().isEmpty())
        extra.u16(zip64ExtraId).u16(quint16(values.data().size())).bytes(values.data());
    const quint16 version = extra.data().isEmpty() ? versionClassic : versionZip64;
    const quint32 size32 = bigSize ? max32 : quint32(entry.size);
    Fields header;
    header.u32(centralHeaderSignature)
        .u16(madeOnUnix | version)
        .u16(version)
        .u16(utf8NamesFlag)
        .u16(0)
        .u16(entry.dosTime)
        .u16(entry.dosDate)
        .u32(entry.crc)
        .u32(size32)
        .u32(size32)
        .u16(quint16(entry.name.size()))
        .u16(quint16(extra.data().size()))
        .u16(0) // comment
        .u16(0) // disk
        .u16(0) // internal attributes
        .u32(externalAttributes)
        .u32(bigOffset ? max32 : quint32(entry.offset))
        .bytes(entry.name)
        .bytes(extra.data());
    return header.data();
}

QByteArray StoredZipWriter::endRecords(quint64 directoryOffset, quint64 directorySize) const {
    const quint64 count = quint64(m_entries.size());
    const bool manyEntries = m_forceZip64 || count >= max16;
    const bool bigOffset = needsZip64(directoryOffset);
    const bool bigSize = needsZip64(directorySize);
    Fields records;
    if (manyEntries || bigOffset || bigSize) {
        const quint64 zip64EndOffset = directoryOffset + directorySize;
        records.u32(zip64EndSignature)
            .u64(44) // the size of the rest of this record
            .u16(madeOnUnix | versionZip64)
            .u16(versionZip64)
            .u32(0)
            .u32(0)
            .u64(count)
            .u64(count)
            .u64(directorySize)
            .u64(directoryOffset);
        records.u32(zip64LocatorSignature).u32(0).u64(zip64EndOffset).u32(1);
    }
    const quint16 count16 = manyEntries ? max16 : quint16(count);
    records.u32(endSignature)
        .u16(0)
        .u16(0)
        .u16(count16)
        .u16(count16)
        .u32(bigSize ? max32 : quint32(directorySize))
        .u32(bigOffset ? max32 : quint32(directoryOffset))
        .u16(0); // comment
    return records.data();
}

bool StoredZipWriter::finish() {
    if (!m_error.isEmpty())
        return false;
    if (m_finished)
        return fail(QStringLiteral("the archive is finished already"));
    if (!m_device || !m_device->isWritable() || m_device->isSequential())
        return fail(QStringLiteral("the archive needs a seekable device open for writing"));
    m_finished = true;
    const quint64 directoryOffset = quint64(m_device->pos());
    QByteArray directory;
    for (const Entry& entry : std::as_const(m_entries)) {
        directory += centralHeader(entry);
        // Flushed now and then: the directory of many entries is not kept whole in memory.
        if (directory.size() >= chunkBytes) {
            if (!write(directory))
                return false;
            directory.clear();
        }
    }
    if (!write(directory))
        return false;
    const quint64 directorySize = quint64(m_device->pos()) - directoryOffset;
    return write(endRecords(directoryOffset, directorySize));
}
