#include "data/utils/list_reply_reader.h"
#include "support/await_task.h"

#include <QTest>

using test_support::awaitTask;

namespace {
// JSON written with single quotes, for legibility.
QByteArray q(const char* text) { return QByteArray(text).replace('\'', '"'); }
} // namespace

// How a list page is read: no further than its items, whole items only, the rest of the reply
// as it was.
class TestListReplyReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsNoFurtherThanThePage_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("maxItems");
        QTest::addColumn<bool>("bodyWasCut");
        QTest::addColumn<QByteArray>("expected"); // empty: not JSON
        QTest::addColumn<bool>("cut");

        const QByteArray nested =
            q("{'data':[{'n':1,'images':['a','b'],'o':{'data':[1,2,3]}},{'n':2,'images':[]},{'n':3}],'total':3}");
        QTest::newRow("the whole page as sent") << nested << 3 << false << nested << false;
        QTest::newRow("nested lists are parts of an item, not items")
            << nested << 2 << false
            << q("{'data':[{'n':1,'images':['a','b'],'o':{'data':[1,2,3]}},{'n':2,'images':[]}]}")
            << true;
        QTest::newRow("scalar items are counted too")
            << q("{'data':[1,2,3,4,5],'more':true}") << 2 << false << q("{'data':[1,2]}")
            << true;
        QTest::newRow("members before the list stay")
            << q("{'meta':{'page':1},'data':[[1],[2],[3]]}") << 1 << false
            << q("{'meta':{'page':1},'data':[[1]]}") << true;
        QTest::newRow("a body cut inside an item keeps the whole ones")
            << q("{'data':[{'n':1},{'n':2},{'n':3,'name':'hal") << 50 << true
            << q("{'data':[{'n':1},{'n':2}]}") << true;
        QTest::newRow("a body cut between items")
            << q("{'data':[{'n':1},") << 50 << true << q("{'data':[{'n':1}]}") << true;
        QTest::newRow("a body cut before its list has none") << q("{'meta':{'pa") << 50 << true
                                                             << QByteArray() << false;
        QTest::newRow("a broken body that was not cut is no JSON")
            << q("{'data':[{'n':1},{'n':2") << 50 << false << QByteArray() << false;
        QTest::newRow("text is no JSON") << QByteArray("Bad gateway") << 50 << false << QByteArray() << false;
        QTest::newRow("an empty list") << q("{'data':[]}") << 50 << false << q("{'data':[]}")
                                       << false;
    }
    void readsNoFurtherThanThePage() {
        QFETCH(QByteArray, body);
        QFETCH(int, maxItems);
        QFETCH(bool, bodyWasCut);
        QFETCH(QByteArray, expected);
        QFETCH(bool, cut);

        const ListReplyReader::Read read = awaitTask(ListReplyReader::readOffThread(body, maxItems, bodyWasCut));
        if (expected.isEmpty()) {
            QVERIFY(read.body.is_discarded());
            return;
        }
        QCOMPARE(jsonText(read.body), QString::fromUtf8(expected));
        QCOMPARE(read.cut, cut);
        // Reading the same bytes again on the calling thread gives the same.
        QCOMPARE(jsonText(ListReplyReader::read(body, maxItems, bodyWasCut).body), QString::fromUtf8(expected));
    }

    void aDecodedReplyIsCutTheSameWay() {
        const Json body = Json::parse(q("{'data':[1,2,3,4],'total':4}").toStdString());
        const ListReplyReader::Read cut = ListReplyReader::cutDecoded(body, 3);
        QCOMPARE(jsonText(cut.body), QString::fromUtf8(q("{'data':[1,2,3],'total':4}")));
        QVERIFY(cut.cut);
        const ListReplyReader::Read whole = ListReplyReader::cutDecoded(body, 4);
        QVERIFY(whole.body == body);
        QVERIFY(!whole.cut);
    }
};

QTEST_GUILESS_MAIN(TestListReplyReader)
#include "tst_list_reply_reader.moc"
