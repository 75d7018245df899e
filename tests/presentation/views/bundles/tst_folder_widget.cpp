#include "presentation/common_widgets/close_button_widget.h"
#include "presentation/common_widgets/kit_test_environment.h"
#include "presentation/common_widgets/progress_spinner_widget.h"
#include "presentation/views/bundles/bundle_tag.h"
#include "presentation/views/bundles/bundle_tag_widget.h"
#include "presentation/views/bundles/create_bundle_folder_widget.h"
#include "presentation/views/bundles/folder_thumbnail.h"
#include "presentation/views/bundles/folder_widget.h"
#include "support/retranslation_check.h"

#include <QApplication>
#include <QLabel>

using namespace kit_test;

Q_DECLARE_METATYPE(QList<TextPiece>)
Q_DECLARE_METATYPE(QList<BundleTag>)

namespace {
TextPiece plain(const char* text) {
    return {QString::fromUtf8(text), false};
}
TextPiece bold(const char* text) {
    return {QString::fromUtf8(text), true};
}

struct Counts {
    int opened = 0;
    int deleteAsked = 0;
};

FolderWidget* folder(QWidget* parent, Counts& counts, bool mayDelete, const QString& url = {}) {
    auto* tile = new FolderWidget({.name = QStringLiteral("Pumpe Nord"),
                                   .thumbnailUrl = url,
                                   .onOpen = [&counts] { ++counts.opened; },
                                   .onDelete = [&counts] { ++counts.deleteAsked; },
                                   .mayDelete = mayDelete},
                                  parent);
    tile->move(40, 40);
    tile->show();
    return tile;
}

BundleEntity bundleWith(bool hasBroken, bool isSolved, bool hasTrashed) {
    BundleEntity bundle;
    bundle.name = QStringLiteral("b");
    bundle.hasBroken = hasBroken;
    bundle.isSolved = isSolved;
    bundle.hasTrashed = hasTrashed;
    return bundle;
}
} // namespace

class TestFolderWidget : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepareApplication(); }

    void nameShowsMatchesInBold_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("searching");
        QTest::addColumn<QList<TextPiece>>("pieces");

        QTest::newRow("no search") << "Pumpe Nord" << "pu" << false << QList<TextPiece>{plain("Pumpe Nord")};
        QTest::newRow("lower-case search, upper-case name")
            << "Pumpe Nord" << "pu" << true << QList<TextPiece>{plain(""), bold("Pu"), plain("mpe Nord")};
        QTest::newRow("upper-case search keeps the name's letters")
            << "pumpe nord" << "NORD" << true << QList<TextPiece>{plain("pumpe "), bold("nord")};
        QTest::newRow("every occurrence")
            << "AbcaBC" << "bc" << true << QList<TextPiece>{plain("A"), bold("bc"), plain("a"), bold("BC")};
        QTest::newRow("no occurrence") << "Pumpe" << "xy" << true << QList<TextPiece>{plain("Pumpe")};
        QTest::newRow("letters beyond ASCII")
            << "Übergabe ÜBER" << "über" << true
            << QList<TextPiece>{plain(""), bold("Über"), plain("gabe "), bold("ÜBER")};
    }
    void nameShowsMatchesInBold() {
        QFETCH(QString, name);
        QFETCH(QString, search);
        QFETCH(bool, searching);
        QFETCH(QList<TextPiece>, pieces);
        FolderWidget tile({.name = name, .searchText = search, .isSearching = searching});
        QCOMPARE(tile.namePieces(), pieces);
        // What the label shows: the bold pieces and nothing else marked.
        const QString html = tile.nameLabel()->text();
        QCOMPARE(html.count(QStringLiteral("font-weight:700")),
                 std::count_if(pieces.begin(), pieces.end(), [](const TextPiece& piece) { return piece.bold; }));
    }

    void aNameIsShownAsTextNotMarkup() {
        FolderWidget tile({.name = QStringLiteral("<b>x</b> & y"), .searchText = QStringLiteral("x"),
                           .isSearching = true});
        QVERIFY(tile.nameLabel()->text().contains(QStringLiteral("&lt;b&gt;")));
        QVERIFY(!tile.nameLabel()->text().contains(QStringLiteral("<b>")));
    }

    void tagsNeverOverlap_data() {
        QTest::addColumn<BundleEntity>("bundle");
        QTest::addColumn<bool>("superAdmin");
        QTest::addColumn<QList<BundleTag>>("tags");

        using K = BundleTag::Kind;
        QTest::newRow("plain") << bundleWith(false, false, false) << true << QList<BundleTag>{};
        QTest::newRow("broken") << bundleWith(true, false, false) << true << QList<BundleTag>{{K::broken, 10}};
        QTest::newRow("solved and broken: green only")
            << bundleWith(true, true, false) << true << QList<BundleTag>{{K::solved, 10}};
        QTest::newRow("solved without broken pictures: none")
            << bundleWith(false, true, false) << true << QList<BundleTag>{};
        QTest::newRow("archived, supervisor") << bundleWith(false, false, true) << true
                                              << QList<BundleTag>{{K::deleted, 10}};
        QTest::newRow("archived, admin") << bundleWith(false, false, true) << false << QList<BundleTag>{};
        QTest::newRow("broken and archived") << bundleWith(true, false, true) << true
                                             << QList<BundleTag>{{K::broken, 10}, {K::deleted, 50}};
        QTest::newRow("solved and archived") << bundleWith(true, true, true) << true
                                             << QList<BundleTag>{{K::solved, 10}, {K::deleted, 50}};
        QTest::newRow("broken and archived, admin")
            << bundleWith(true, false, true) << false << QList<BundleTag>{{K::broken, 10}};
    }
    void tagsNeverOverlap() {
        QFETCH(BundleEntity, bundle);
        QFETCH(bool, superAdmin);
        QFETCH(QList<BundleTag>, tags);
        QCOMPARE(BundleTag::of(bundle, superAdmin), tags);

        FolderWidget tile({.name = QStringLiteral("b")});
        tile.setTags(tags);
        const QList<BundleTagWidget*> shown = tile.tagWidgets();
        QCOMPARE(shown.size(), tags.size());
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const QRect place = shown[i]->geometry();
            QCOMPARE(place.top(), tile.folderRect().top() + BundleTag::top);
            QCOMPARE(tile.folderRect().right() - place.right(), tags[i].right);
            for (qsizetype j = 0; j < i; ++j)
                QVERIFY2(!place.intersects(shown[j]->geometry()), "two tags overlap");
        }
    }

    void tagTextsRetranslate() {
        HostWindow window;
        QVERIFY(window.exposed());
        Counts counts;
        auto* tile = folder(&window, counts, false);
        tile->setTags(BundleTag::of(bundleWith(true, false, true), true));
        QCOMPARE(tile->tagWidgets().first()->textLabel()->text(), QStringLiteral("Has broken products"));
        Localization::instance().setLanguage(QStringLiteral("de"));
        const QString german = translate("bundle_has_broken_pictures");
        QCOMPARE(tile->tagWidgets().first()->textLabel()->text(), german);
        Localization::instance().setLanguage(QStringLiteral("en"));
    }

    void deleteNeedsPermission() {
        HostWindow window;
        QVERIFY(window.exposed());
        Counts counts;
        FolderWidget* admin = folder(&window, counts, false);
        QVERIFY(!admin->closeButton()->isVisible());
        admin->setFocus();
        QTest::keyClick(admin, Qt::Key_Delete);
        QCOMPARE(counts.deleteAsked, 0);
        delete admin;

        FolderWidget* supervisor = folder(&window, counts, true);
        QVERIFY(supervisor->closeButton()->isVisible());
        QCOMPARE(supervisor->closeButton()->diameter(), FolderWidget::closeButtonSize);
        QCOMPARE(supervisor->closeButton()->pos(), supervisor->folderRect().topLeft());
        QTest::mouseClick(supervisor->closeButton(), Qt::LeftButton, {},
                          supervisor->closeButton()->rect().center());
        QCOMPARE(counts.deleteAsked, 1);
        supervisor->setFocus();
        QTest::keyClick(supervisor, Qt::Key_Delete);
        QCOMPARE(counts.deleteAsked, 2);
        QCOMPARE(counts.opened, 0);
    }

    void pressesDuringTheRingOpenOnce() {
        HostWindow window;
        QVERIFY(window.exposed());
        Counts counts;
        FolderWidget* tile = folder(&window, counts, false);
        const QPoint middle = tile->folderRect().center();
        QTest::mouseClick(tile, Qt::LeftButton, {}, middle);
        QVERIFY(tile->isRingShown());
        QVERIFY(tile->ring()->isVisible());
        QTest::mouseClick(tile, Qt::LeftButton, {}, middle);
        tile->setFocus();
        QTest::keyClick(tile, Qt::Key_Return);
        QTest::keyClick(tile, Qt::Key_Space);
        QCOMPARE(counts.opened, 1);
        // Once the ring is gone the tile opens again, from the keyboard as well.
        QTRY_VERIFY_WITH_TIMEOUT(!tile->isRingShown(), 5000);
        QVERIFY(!tile->ring()->isVisible());
        QTest::keyClick(tile, Qt::Key_Return);
        QCOMPARE(counts.opened, 2);
    }

    void aSecondaryClickDoesNothing() {
        HostWindow window;
        QVERIFY(window.exposed());
        Counts counts;
        FolderWidget* tile = folder(&window, counts, true);
        QTest::mouseClick(tile, Qt::RightButton, {}, tile->folderRect().center());
        QTest::mouseClick(tile, Qt::MiddleButton, {}, tile->folderRect().center());
        QCOMPARE(counts.opened, 0);
        QCOMPARE(counts.deleteAsked, 0);
        QVERIFY(!tile->isRingShown());

        int created = 0;
        auto* create = new CreateBundleFolderWidget([&created] { ++created; }, &window);
        create->show();
        QTest::mouseClick(create, Qt::RightButton, {}, create->rect().center());
        QCOMPARE(created, 0);
        QTest::mouseClick(create, Qt::LeftButton, {}, create->rect().center());
        create->setFocus();
        QTest::keyClick(create, Qt::Key_Enter);
        QCOMPARE(created, 2);
    }

    void thumbnailOnlyWithAPicture() {
        Counts counts;
        QWidget host;
        FolderWidget* empty = folder(&host, counts, false);
        QVERIFY(!empty->thumbnail());
        FolderWidget* withPicture = folder(&host, counts, false, QStringLiteral("https://x.test/p/1.jpg"));
        FolderThumbnail* picture = withPicture->thumbnail();
        QVERIFY(picture);
        QCOMPARE(picture->size(), FolderThumbnail::boxSize);
        QCOMPARE(picture->quality(), ImageQuality::high);
        QCOMPARE(picture->fit(), ImageFit::cover);
        QCOMPARE(picture->url(), QStringLiteral("https://x.test/p/1.jpg"));
        // It sits inside the folder.
        QVERIFY(withPicture->folderRect().contains(picture->geometry()));
    }

    void tilesRetranslate() {
        HostWindow window;
        QVERIFY(window.exposed());
        auto* create = new CreateBundleFolderWidget({}, &window);
        create->show();
        Counts counts;
        auto* tile = folder(&window, counts, true);
        tile->move(300, 40);
        tile->setTags(BundleTag::of(bundleWith(true, true, true), true));
        QCOMPARE(create->captionLabel()->text(), translate("create_new_bundle"));
        ZELMO_VERIFY_RETRANSLATED(&window, "de");
        ZELMO_VERIFY_RETRANSLATED(&window, "hr");
        Localization::instance().setLanguage(QStringLiteral("en"));
    }
};

QTEST_MAIN(TestFolderWidget)
#include "tst_folder_widget.moc"
