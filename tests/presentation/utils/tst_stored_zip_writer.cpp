#include "presentation/utils/stored_zip_writer.h"
#include "support/zip_contents.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using test_support::ZipContents;

namespace {
QByteArray randomBytes(qsizetype size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (char& byte : bytes)
        byte = char(generator.generate() & 0xff);
    return bytes;
}

QString writeFile(const QDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return file.fileName();
}

// Accepts `room` bytes, then refuses every write, like a full disk.
class FillingBuffer : public QBuffer {
public:
    explicit FillingBuffer(qint64 room) : m_room(room) {}

protected:
    qint64 writeData(const char* data, qint64 length) override {
        if (pos() + length > m_room)
            return -1;
        return QBuffer::writeData(data, length);
    }

private:
    qint64 m_room;
};
} // namespace

class TestStoredZipWriter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entriesReadBackUnchanged_data() {
        QTest::addColumn<bool>("forceZip64");
        QTest::newRow("classic records") << false;
        QTest::newRow("ZIP64 records") << true;
    }
    void entriesReadBackUnchanged() {
        QFETCH(bool, forceZip64);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QDir dir(folder.path());
        // Larger than several buffers and not a multiple of one; nothing; a non-ASCII name.
        const QList<QPair<QString, QByteArray>> files{
            {QStringLiteral("a.jpg"), randomBytes(3 * StoredZipWriter::chunkBytes + 17, 1)},
            {QStringLiteral("empty.png"), QByteArray()},
            {QString::fromUtf8("Čakovec фото 😀.jpg"), randomBytes(1000, 2)},
            {QStringLiteral("A (2).JPG"), randomBytes(10, 3)},
        };
        QSaveFile archive(dir.filePath(QStringLiteral("out.zip")));
        QVERIFY(archive.open(QIODevice::WriteOnly));
        StoredZipWriter writer(&archive);
        writer.setForceZip64(forceZip64);
        for (const auto& [name, bytes] : files) {
            const QString path = writeFile(dir, QStringLiteral("src-%1").arg(writer.entryCount()), bytes);
            QVERIFY(!path.isEmpty());
            QVERIFY2(writer.addFile(name, path), qPrintable(writer.errorString()));
        }
        QVERIFY2(writer.finish(), qPrintable(writer.errorString()));
        QVERIFY(archive.commit());

        const ZipContents contents = ZipContents::read(dir.filePath(QStringLiteral("out.zip")));
        QVERIFY2(contents.error.isEmpty(), qPrintable(contents.error));
        QCOMPARE(contents.entries.size(), files.size());
        for (qsizetype i = 0; i < files.size(); ++i) {
            QCOMPARE(contents.entries[i].name, files[i].first);
            QVERIFY(contents.entries[i].bytes == files[i].second);
            QVERIFY(contents.entries[i].stored);
        }

        // Every local header says its name is UTF-8, so Windows does not read it as a code page.
        QFile raw(dir.filePath(QStringLiteral("out.zip")));
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        QCOMPARE(qFromLittleEndian<quint32>(bytes.constData()), 0x04034b50u);
        QVERIFY(qFromLittleEndian<quint16>(bytes.constData() + 6) & 0x0800);
        QCOMPARE(bytes.contains(QByteArray::fromHex("504b0606")), forceZip64); // the ZIP64 end record
    }

    void entryCountBeyondTheClassicFieldIsKept() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QDir dir(folder.path());
        const QString empty = writeFile(dir, QStringLiteral("empty"), QByteArray());
        const QString one = writeFile(dir, QStringLiteral("one"), QByteArray("1"));
        QBuffer archive;
        QVERIFY(archive.open(QIODevice::ReadWrite));
        StoredZipWriter writer(&archive);
        const int count = 65536 + 10;
        for (int i = 0; i < count; ++i)
            QVERIFY(writer.addFile(QStringLiteral("%1.txt").arg(i), i == count - 1 ? one : empty));
        QVERIFY2(writer.finish(), qPrintable(writer.errorString()));
        QVERIFY(archive.data().contains(QByteArray::fromHex("504b0606")));

        QFile file(dir.filePath(QStringLiteral("many.zip")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(archive.data());
        file.close();
        const ZipContents contents = ZipContents::read(file.fileName());
        QVERIFY2(contents.error.isEmpty(), qPrintable(contents.error));
        QCOMPARE(contents.entries.size(), count);
        QCOMPARE(contents.entries.last().name, QStringLiteral("%1.txt").arg(count - 1));
        QCOMPARE(contents.entries.last().bytes, QByteArray("1"));
    }

    void namesThatCouldLeaveTheFolderAreRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("absolute") << "/etc/x";
        QTest::newRow("climbing") << "../x.jpg";
        QTest::newRow("climbing inside") << "a/../../x.jpg";
        QTest::newRow("backslash") << "a\\x.jpg";
        QTest::newRow("drive") << "C:x.jpg";
        QTest::newRow("same name, other case") << "FIRST.jpg";
    }
    void namesThatCouldLeaveTheFolderAreRefused() {
        QFETCH(QString, name);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString source = writeFile(QDir(folder.path()), QStringLiteral("s"), QByteArray("abc"));
        QBuffer archive;
        QVERIFY(archive.open(QIODevice::ReadWrite));
        StoredZipWriter writer(&archive);
        QVERIFY(writer.addFile(QStringLiteral("first.jpg"), source));
        const qint64 before = archive.size();
        QVERIFY(!writer.addFile(name, source));
        QVERIFY(!writer.errorString().isEmpty());
        QCOMPARE(archive.size(), before); // nothing of it was written
        QVERIFY(!writer.finish());        // and the archive stays refused
    }

    void writeAndReadFailuresAreReported_data() {
        QTest::addColumn<qint64>("room");
        QTest::addColumn<bool>("missingSource");
        QTest::newRow("full while writing data") << qint64(100) << false;
        QTest::newRow("full while writing the directory") << qint64(3 * 1024 + 60) << false;
        QTest::newRow("source gone") << qint64(1 << 20) << true;
    }
    void writeAndReadFailuresAreReported() {
        QFETCH(qint64, room);
        QFETCH(bool, missingSource);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString source = writeFile(QDir(folder.path()), QStringLiteral("s"), randomBytes(3 * 1024, 4));
        FillingBuffer archive(room);
        QVERIFY(archive.open(QIODevice::ReadWrite));
        StoredZipWriter writer(&archive);
        const bool added = writer.addFile(QStringLiteral("a.bin"), missingSource ? source + "-gone" : source);
        const bool finished = added && writer.finish();
        QVERIFY(!finished);
        QVERIFY(!writer.errorString().isEmpty());
        QVERIFY(!writer.addFile(QStringLiteral("b.bin"), source));
    }
};

QTEST_GUILESS_MAIN(TestStoredZipWriter)
#include "tst_stored_zip_writer.moc"
