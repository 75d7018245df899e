// The small rules behind the bundle window: which tags a picture wears, which pictures are
// marked across reloads, and the figures in the window's header.
#include "presentation/views/bundles/bundle_quality_figures.h"
#include "presentation/views/bundles/picture_selection.h"
#include "presentation/views/bundles/picture_tag.h"

#include <QtTest>

namespace {
PictureEntity picture(QString name, std::optional<bool> broke, std::optional<bool> solved, bool trashed = false,
                      std::optional<QDateTime> created = std::nullopt) {
    PictureEntity entity;
    entity.name = std::move(name);
    entity.imageUrl = QStringLiteral("http://h/v1/img/") + entity.name;
    entity.broke = broke;
    entity.isSolved = solved;
    entity.isTrashed = trashed;
    entity.createdAt = created;
    return entity;
}
} // namespace

Q_DECLARE_METATYPE(PictureEntity)
Q_DECLARE_METATYPE(PictureTag)

class PictureStatesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tagsFollowTheFlags_data() {
        QTest::addColumn<PictureEntity>("picture");
        QTest::addColumn<QList<PictureTag>>("tags");
        using K = PictureTag::Kind;
        QTest::newRow("plain") << picture("a", false, std::nullopt) << QList<PictureTag>{};
        QTest::newRow("not broken, solved null") << picture("a", std::nullopt, std::nullopt) << QList<PictureTag>{};
        QTest::newRow("broken") << picture("a", true, false) << QList<PictureTag>{{K::broken, 10}};
        QTest::newRow("broken, solved null") << picture("a", true, std::nullopt) << QList<PictureTag>{{K::broken, 10}};
        QTest::newRow("solved") << picture("a", true, true) << QList<PictureTag>{{K::solved, 10}};
        QTest::newRow("archived") << picture("a", false, std::nullopt, true) << QList<PictureTag>{{K::archived, 10}};
        QTest::newRow("broken and archived")
            << picture("a", true, false, true) << QList<PictureTag>{{K::broken, 10}, {K::archived, 50}};
        // Next to the green tag as well: two tags never overlap.
        QTest::newRow("solved and archived")
            << picture("a", true, true, true) << QList<PictureTag>{{K::solved, 10}, {K::archived, 50}};
        // Its restore could not name it.
        QTest::newRow("archived without name") << picture("", false, std::nullopt, true) << QList<PictureTag>{};
    }
    void tagsFollowTheFlags() {
        QFETCH(PictureEntity, picture);
        QFETCH(QList<PictureTag>, tags);
        QCOMPARE(PictureTag::of(picture), tags);
    }

    void selectionKeepsFirstMarkedOrderAndDropsVanishedNames() {
        PictureSelection selection;
        selection.toggle(QStringLiteral("c"));
        selection.toggle(QStringLiteral("a"));
        selection.toggle(QStringLiteral("b"));
        selection.toggle(QStringLiteral("a")); // unmarked again
        selection.toggle(QStringLiteral("a")); // and marked last
        QCOMPARE(selection.names(), (QStringList{"c", "b", "a"}));
        selection.toggle(QString());
        selection.mark(QString());
        QCOMPARE(selection.size(), 3);

        QVERIFY(selection.retainListed({"a", "x", "c"}));
        QCOMPARE(selection.names(), (QStringList{"c", "a"}));
        QVERIFY(!selection.retainListed({"a", "c"}));
    }

    void rangeMarksEitherWayAndSkipsNamelessPictures() {
        PictureSelection selection;
        selection.mark(QStringLiteral("z"));
        const QStringList listed{"p0", "", "p2", "p3", "p4"};
        selection.markRange(listed, 3, 0);
        QCOMPARE(selection.names(), (QStringList{"z", "p0", "p2", "p3"}));
        selection.markRange(listed, 2, 99); // clamped to the end
        QCOMPARE(selection.names(), (QStringList{"z", "p0", "p2", "p3", "p4"}));
    }

    void figuresCountEachPictureOnce() {
        const QDateTime now(QDate(2026, 12, 15), QTime(12, 0));
        const QList<PictureEntity> pictures{
            picture("open-old", true, false, false, now.addDays(-9)),
            picture("open-new", true, std::nullopt, false, now.addDays(-2)),
            picture("open-undated", true, false),
            picture("solved", true, true, false, now.addDays(-30)),
            picture("plain", false, std::nullopt),
            picture("archived-broken", true, false, true, now.addDays(-100)),
        };
        const BundleQualityFigures figures = BundleQualityFigures::of(pictures, now);
        QCOMPARE(figures.openBroken, 3);
        QCOMPARE(figures.solved, 1);
        QCOMPARE(figures.archived, 1);
        // The archived defect and the solved one do not count as waiting.
        QCOMPARE(figures.oldestOpenDays, std::optional<qint64>(9));

        QCOMPARE(BundleQualityFigures::of({picture("open-undated", true, false)}, now).oldestOpenDays,
                 std::nullopt);
        QCOMPARE(BundleQualityFigures::of({}, now), BundleQualityFigures{});
    }
};

QTEST_GUILESS_MAIN(PictureStatesTest)
#include "tst_picture_states.moc"
