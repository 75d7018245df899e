#include "presentation/localization/lang_utils.h"
#include "presentation/localization/localization.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {
QSet<QString> keysOf(const Json& table) {
    QSet<QString> keys;
    for (auto it = table.begin(); it != table.end(); ++it)
        keys.insert(fromStd(it.key()));
    return keys;
}

QString readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Every key the screens ask for: the fixed list plus every translate("…") in the sources.
QSet<QString> requiredKeys() {
    QSet<QString> keys;
    const QString list = readFile(QStringLiteral(ZELMO_TEST_DATA_DIR "/presentation/translation_keys.txt"));
    for (const QString& line : list.split(u'\n', Qt::SkipEmptyParts))
        keys.insert(line.trimmed());
    static const QRegularExpression call(QStringLiteral(R"re(translate\(\s*"([A-Za-z0-9_]+)"\s*\))re"));
    QDirIterator sources(QStringLiteral(ZELMO_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                         QDir::Files, QDirIterator::Subdirectories);
    while (sources.hasNext()) {
        const QString text = readFile(sources.next());
        for (auto match = call.globalMatch(text); match.hasNext();)
            keys.insert(match.next().captured(1));
    }
    const QString codes = readFile(QStringLiteral(ZELMO_SOURCE_DIR "/server/api_error_codes.json"));
    const Json list2 = Json::parse(codes.toStdString(), nullptr, false);
    if (list2.is_array())
        for (const Json& code : list2)
            keys.insert(QStringLiteral("apiError_") + fromStd(code.get<std::string>()));
    return keys;
}
} // namespace

class TestTranslations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyTableHasEveryKey_data() {
        QTest::addColumn<QString>("code");
        for (const QString& code : LangUtils::supportedCodes())
            QTest::newRow(qPrintable(code)) << code;
    }
    void everyTableHasEveryKey() {
        QFETCH(QString, code);
        const Json table = Localization::loadTable(code);
        QVERIFY2(!table.empty(), "table missing from the resources");
        const QSet<QString> present = keysOf(table);
        QStringList missing = (requiredKeys() - present).values();
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(code + QStringLiteral(" lacks: ") + missing.join(u' ')));
        for (auto it = table.begin(); it != table.end(); ++it)
            QVERIFY2(it.value().is_string() && !it.value().get<std::string>().empty(), it.key().c_str());
    }

    // A term has one word throughout a language: a text that speaks of it in English uses that
    // word, and never one of its rivals.
    void oneWordForEachTerm_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("rivals");
        QTest::newRow("hr workflow") << "hr" << "workflow" << "radn\\w* postup" << "tijek|proces|radni nalog";
        QTest::newRow("hr supervisor") << "hr" << "supervisor" << "nadzorni" << "supervizor|voditelj";
        QTest::newRow("de workflow") << "de" << "workflow" << "arbeitsabl" << "workflow|prozess";
        QTest::newRow("de supervisor") << "de" << "supervisor" << "supervisor" << "vorgesetzt|aufsicht";
    }
    void oneWordForEachTerm() {
        QFETCH(QString, code);
        QFETCH(QString, english);
        QFETCH(QString, word);
        QFETCH(QString, rivals);
        const Json englishTable = Localization::loadTable(QStringLiteral("en"));
        const Json table = Localization::loadTable(code);
        const QRegularExpression term(english, QRegularExpression::CaseInsensitiveOption);
        const QRegularExpression wanted(word, QRegularExpression::CaseInsensitiveOption);
        const QRegularExpression unwanted(rivals, QRegularExpression::CaseInsensitiveOption);
        QStringList wrong;
        int speaking = 0;
        for (auto it = englishTable.begin(); it != englishTable.end(); ++it) {
            const QString key = fromStd(it.key());
            if (!term.match(fromStd(it.value().get<std::string>())).hasMatch() || !table.contains(it.key()))
                continue;
            ++speaking;
            const QString text = fromStd(table[it.key()].get<std::string>());
            if (!wanted.match(text).hasMatch() || unwanted.match(text).hasMatch())
                wrong << key + QStringLiteral(": ") + text;
        }
        QVERIFY2(speaking > 0, "no text speaks of the term");
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    void serverErrorCodesAreListed() {
        const Json codes = Json::parse(
            readFile(QStringLiteral(ZELMO_SOURCE_DIR "/server/api_error_codes.json")).toStdString(), nullptr, false);
        QVERIFY2(codes.is_array() && !codes.empty(), "server/api_error_codes.json must list the server's codes");
    }

    void lookupFallsBackToTheKey() {
        auto& localization = Localization::instance();
        localization.init(nullptr);
        localization.setLanguage(QStringLiteral("en"));
        QCOMPARE(localization.currentCode(), QStringLiteral("en"));
        QVERIFY(translate("login") != QStringLiteral("login"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no translation of .*Server says no")));
        QCOMPARE(translate("Server says no"), QStringLiteral("Server says no"));

        const QString english = translate("cancel");
        localization.setLanguage(QStringLiteral("de"));
        QVERIFY(translate("cancel") != english);
        localization.setLanguage(QStringLiteral("xx")); // not supported: nothing changes
        QCOMPARE(localization.currentCode(), QStringLiteral("de"));
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
