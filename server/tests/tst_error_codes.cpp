// The list of error codes that the client's translation tables are checked against must hold
// exactly the codes the server can send.
#include "base/error_code.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

class ErrorCodesTest : public QObject {
    Q_OBJECT

private slots:
    void listedCodesAreExactlyTheServersCodes() {
        QFile file(QStringLiteral(ZELMO_SERVER_ERROR_CODES_FILE));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        QVERIFY(document.isArray());
        QStringList listed;
        for (const auto& value : document.array()) {
            QVERIFY(value.isString());
            listed << value.toString();
        }
        QStringList known;
        for (const auto code : zserver::allErrorCodes())
            known << QString::fromLatin1(code.data(), qsizetype(code.size()));
        QCOMPARE(listed, known);
        QCOMPARE(QSet<QString>(known.begin(), known.end()).size(), known.size());
        static const QRegularExpression snakeCase(QStringLiteral("^[a-z]+(_[a-z]+)*$"));
        for (const QString& code : known)
            QVERIFY2(snakeCase.match(code).hasMatch(), qPrintable(code));
    }
};

QTEST_GUILESS_MAIN(ErrorCodesTest)
#include "tst_error_codes.moc"
