#include "presentation/utils/safe_file_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Everything a safe name promises, whatever went in.
void verifyPlainName(const QString& name) {
    QVERIFY(!name.isEmpty());
    QVERIFY2(name != QStringLiteral(".") && name != QStringLiteral(".."), qPrintable(name));
    for (const QChar c : name) {
        QVERIFY2(!QStringLiteral("/\\:<>\"|?*").contains(c), qPrintable(name));
        QVERIFY2(c.unicode() >= 0x20 && c.unicode() != 0x7f, qPrintable(name));
    }
    QVERIFY2(!name.endsWith(QLatin1Char('.')) && !name.endsWith(QLatin1Char(' ')), qPrintable(name));
    QVERIFY2(!name.startsWith(QLatin1Char('.')), qPrintable(name)); // no hidden file
    QVERIFY2(name.toUtf8().size() <= SafeFileName::maxUtf8Bytes, qPrintable(name));
    QCOMPARE(QString::fromUtf8(name.toUtf8()), name); // no lone surrogate
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM\\d|LPT\\d) *(\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    QVERIFY2(!device.match(name).hasMatch(), qPrintable(name));

    // Written into a folder, it is one new file directly in that folder.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile file(QDir(folder.path()).filePath(name));
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::NewOnly), qPrintable(file.errorString()));
    file.write("x");
    file.close();
    const QFileInfo written(file.fileName());
    QCOMPARE(written.canonicalPath(), QFileInfo(folder.path()).canonicalFilePath());
    QCOMPARE(written.fileName(), name);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 1);
}

QString repeated(const QString& piece, int times) {
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}
} // namespace

class TestSafeFileName : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hostileNamesBecomePlainNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ordinary") << "IMG_0001.jpg"
                                  << "IMG_0001.jpg";
        QTest::newRow("non-ASCII kept") << QString::fromUtf8("Bäckerei Čakovec фото.png")
                                        << QString::fromUtf8("Bäckerei Čakovec фото.png");
        // Saved where the user looks for it, never as a hidden file.
        QTest::newRow("hidden file") << ".profile"
                                     << "profile";
        QTest::newRow("hidden bundle") << ".x"
                                       << "x";
        QTest::newRow("hidden picture") << ".x.png"
                                        << "x.png";
        QTest::newRow("hidden ZIP") << ".x.zip"
                                    << "x.zip";
        QTest::newRow("several leading dots") << "...x.jpg"
                                              << "x.jpg";
        QTest::newRow("hidden device") << ".CON"
                                       << "_CON";
        QTest::newRow("climbing, slash") << "../x.jpg"
                                         << "_x.jpg";
        QTest::newRow("climbing, backslash") << "..\\x.jpg"
                                             << "_x.jpg";
        QTest::newRow("absolute") << "/etc/passwd"
                                  << "_etc_passwd";
        QTest::newRow("drive relative") << "C:x"
                                        << "C_x";
        QTest::newRow("drive absolute") << "C:\\Windows\\x.dll"
                                        << "C__Windows_x.dll";
        QTest::newRow("network share") << "\\\\host\\share\\x"
                                       << "__host_share_x";
        QTest::newRow("Windows-refused characters") << "a<b>c\"d|e?f*g.jpg"
                                                    << "a_b_c_d_e_f_g.jpg";
        QTest::newRow("device") << "CON"
                                << "_CON";
        QTest::newRow("device with extension") << "nul.txt"
                                               << "_nul.txt";
        QTest::newRow("device, lower case") << "com1"
                                            << "_com1";
        QTest::newRow("device, two extensions") << "Lpt9.tar.gz"
                                                << "_Lpt9.tar.gz";
        QTest::newRow("device, space before the dot") << "aux .jpg"
                                                      << "_aux .jpg";
        QTest::newRow("device, trailing dot") << "PRN."
                                              << "_PRN";
        QTest::newRow("device, superscript digit") << QString::fromUtf8("COM¹") << QString::fromUtf8("_COM¹");
        QTest::newRow("no device, longer word") << "console.txt"
                                                << "console.txt";
        QTest::newRow("control characters") << QStringLiteral("a\tb\nc\x01\x7f.jpg") << "a_b_c__.jpg";
        QTest::newRow("NUL character")
            << QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b") << "a_b";
        QTest::newRow("direction override")
            << QString::fromUtf8("photo\u202Egpj.exe") << QString::fromUtf8("photo_gpj.exe");
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("a.jpg") << "_a.jpg";
        QTest::newRow("empty") << ""
                               << "picture";
        QTest::newRow("dot") << "."
                             << "picture";
        QTest::newRow("dot dot") << ".."
                                 << "picture";
        QTest::newRow("dots only") << "...."
                                   << "picture";
        QTest::newRow("spaces only") << "   "
                                     << "picture";
        QTest::newRow("trailing dot") << "a."
                                      << "a";
        QTest::newRow("trailing spaces") << "a.jpg   "
                                         << "a.jpg";
        QTest::newRow("trailing dots and spaces") << "a . . "
                                                  << "a";

        // 2-byte characters: the stem is cut on a character, the extension kept.
        const QString e = QString::fromUtf8("é");
        QTest::newRow("long, extension kept") << repeated(e, 300) + ".jpg" << repeated(e, 98) + ".jpg";
        // 4-byte characters (surrogate pairs in UTF-16): never cut in half.
        const QString smile = QString::fromUtf8("😀");
        QTest::newRow("long, no extension") << repeated(smile, 100) << repeated(smile, 50);
        QTest::newRow("long, odd byte budget") << "x" + repeated(smile, 100) << "x" + repeated(smile, 49);
        QTest::newRow("long, cut before a trailing dot")
            << repeated(QStringLiteral("a"), 199) + "." + repeated(QStringLiteral("b"), 20)
            << repeated(QStringLiteral("a"), 199);
    }
    void hostileNamesBecomePlainNames() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const QString safe = SafeFileName::of(name);
        QCOMPARE(safe, expected);
        verifyPlainName(safe);
        QCOMPARE(SafeFileName::of(safe), safe); // already safe names stay as they are
    }

    void addressesGiveTheirLastSegment_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        const QString base = QStringLiteral("http://10.0.0.1:7799/pictures/b1/");
        QTest::newRow("plain") << base + "a.jpg"
                               << "a.jpg";
        QTest::newRow("query and fragment left out") << base + "a.jpg?quality=hd#top"
                                                     << "a.jpg";
        QTest::newRow("encoded non-ASCII")
            << base + "caf%C3%A9%20bar.jpg" << QString::fromUtf8("café bar.jpg");
        QTest::newRow("raw non-ASCII")
            << base + QString::fromUtf8("фото.png") << QString::fromUtf8("фото.png");
        QTest::newRow("empty last segment") << base << "picture";
        QTest::newRow("no path") << "http://10.0.0.1:7799"
                                 << "picture";
        QTest::newRow("encoded slashes") << base + "..%2F..%2Fx.jpg"
                                         << "_.._x.jpg";
        QTest::newRow("encoded slashes, lower case") << base + "..%2f..%2fetc%2fpasswd"
                                                     << "_.._etc_passwd";
        QTest::newRow("hidden picture") << base + ".x.png"
                                        << "x.png";
        QTest::newRow("encoded backslash alone") << base + "%5C"
                                                 << "_";
        QTest::newRow("encoded backslashes") << base + "..%5C..%5Cx.jpg"
                                             << "_.._x.jpg";
        QTest::newRow("encoded dot dot") << base + "%2E%2E"
                                         << "picture";
        QTest::newRow("encoded NUL") << base + "a%00b.jpg"
                                     << "a_b.jpg";
        QTest::newRow("encoded drive") << base + "C%3A%5Cx.jpg"
                                       << "C__x.jpg";
        QTest::newRow("device") << base + "CON.jpg"
                                << "_CON.jpg";
        QTest::newRow("decoded once only") << base + "a%252Fb.jpg"
                                           << "a%2Fb.jpg";
        QTest::newRow("raw backslashes") << base + "a\\..\\..\\x.jpg"
                                         << "a_.._.._x.jpg";
        QTest::newRow("not an address") << "::"
                                        << "__";
    }
    void addressesGiveTheirLastSegment() {
        QFETCH(QString, url);
        QFETCH(QString, expected);
        const QString safe = SafeFileName::fromAddress(url);
        QCOMPARE(safe, expected);
        verifyPlainName(safe);
    }
};

QTEST_GUILESS_MAIN(TestSafeFileName)
#include "tst_safe_file_name.moc"
