#include "support/zip_contents.h"

#include <QFile>
#include <zip.h>

namespace test_support {

QStringList ZipContents::names() const {
    QStringList list;
    for (const Entry& entry : entries)
        list << entry.name;
    return list;
}

ZipContents ZipContents::read(const QString& path) {
    ZipContents contents;
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        contents.error = QStringLiteral("zip_open failed with %1").arg(code);
        return contents;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < count && contents.error.isEmpty(); ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, zip_uint64_t(index), 0, &stat) != 0) {
            contents.error = QString::fromUtf8(zip_strerror(archive));
            break;
        }
        Entry entry;
        entry.name = QString::fromUtf8(stat.name);
        entry.stored = stat.comp_method == ZIP_CM_STORE;
        entry.bytes.resize(qsizetype(stat.size));
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(index), 0);
        if (!file) {
            contents.error = QString::fromUtf8(zip_strerror(archive));
            break;
        }
        qsizetype got = 0;
        while (got < entry.bytes.size()) {
            const zip_int64_t read =
                zip_fread(file, entry.bytes.data() + got, zip_uint64_t(entry.bytes.size() - got));
            if (read <= 0)
                break;
            got += qsizetype(read);
        }
        // Reading to the end makes libzip compare the checksum.
        char probe = 0;
        const zip_int64_t tail = zip_fread(file, &probe, 1);
        if (got != entry.bytes.size() || tail != 0)
            contents.error =
                QStringLiteral("entry %1: %2").arg(entry.name, QString::fromUtf8(zip_file_strerror(file)));
        zip_fclose(file);
        contents.entries.append(entry);
    }
    zip_discard(archive);
    return contents;
}

} // namespace test_support
