#include "core/memory_settings_store.h"
#include "presentation/localization/localization.h"
#include "presentation/utils/file_utils.h"
#include "presentation/views/users/user_edit_avatar_widget.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {
// What an open picker showed when it was looked at.
struct Seen {
    bool opened = false;
    QString folder;
    QString typedName;
    QStringList filters;
};

// Runs `pick`, looks at the picker it opens and cancels it. Gives up looking after 5 s (the
// picker then stays open: the test would hang, so it fails first through the caller's check).
Seen lookAtPicker(const std::function<void()>& pick) {
    Seen seen;
    auto* timer = new QTimer;
    int tries = 0;
    QObject::connect(timer, &QTimer::timeout, timer, [&seen, &tries, timer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (++tries > 250)
                timer->stop();
            return;
        }
        timer->stop();
        seen.opened = true;
        seen.folder = dialog->directory().absolutePath();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        seen.typedName = name ? name->text() : QStringLiteral("<no name field>");
        seen.filters = dialog->nameFilters();
        dialog->reject();
    });
    timer->start(20);
    pick();
    delete timer;
    return seen;
}
} // namespace

// The native pickers of the program, opened for a user whose picture and download folders do
// not exist (a fresh account, or one whose folders were renamed).
class TestNativePickers : public QObject {
    Q_OBJECT
private:
    MemorySettingsStore settings;
    QTemporaryDir home;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(home.isValid());
        // No user-dirs file: the folders are the home folder's "Pictures" and "Downloads", not made.
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        QVERIFY(!QFileInfo::exists(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)));
        Localization::instance().init(&settings);
    }
    void cleanup() {
        Localization::instance().setLanguage(QStringLiteral("en"));
    }

    void theStartIsAnExistingFolder_data() {
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing: home") << QString() << QString();
        QTest::newRow("there: itself") << "Pictures" << "Pictures";
        QTest::newRow("a file of that name: home") << "Pictures=file" << QString();
    }
    void theStartIsAnExistingFolder() {
        QFETCH(QString, made);
        QFETCH(QString, expected);
        const QString pictures = home.filePath(QStringLiteral("Pictures"));
        if (made == QLatin1String("Pictures"))
            QVERIFY(QDir().mkpath(pictures));
        if (made == QLatin1String("Pictures=file")) {
            QFile file(pictures);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString start = FileUtils::pickerStart(QStandardPaths::PicturesLocation);
        QFile::remove(pictures);
        QDir(pictures).removeRecursively();
        QCOMPARE(start, QDir(home.filePath(expected)).absolutePath());
    }

    void pickersOpenOnAFolderWithNoNameTyped_data() {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("filter");
        QTest::newRow("pictures for a bundle, de") << "images" << "de" << "Bilder (*.jpg *.jpeg *.png *.bmp *.gif)";
        QTest::newRow("profile picture, de") << "avatar" << "de" << "Bilder (*.jpg *.jpeg *.png *.bmp *.gif)";
        QTest::newRow("profile picture, hr") << "avatar" << "hr" << "Slike (*.jpg *.jpeg *.png *.bmp *.gif)";
        QTest::newRow("folder to save into, en") << "folder" << "en" << QString();
    }
    void pickersOpenOnAFolderWithNoNameTyped() {
        QFETCH(QString, picker);
        QFETCH(QString, language);
        QFETCH(QString, filter);
        Localization::instance().setLanguage(language);
        const Seen seen = lookAtPicker([&picker] {
            if (picker == QLatin1String("images"))
                FileUtils::nativeImagePicker(nullptr);
            else if (picker == QLatin1String("avatar"))
                UserEditAvatarWidget::nativeFilePicker(nullptr);
            else
                FileUtils::nativeFolderPicker(nullptr);
        });
        QVERIFY2(seen.opened, "no picker opened");
        QCOMPARE(seen.folder, QDir(home.path()).absolutePath());
        QCOMPARE(seen.typedName, QString());
        if (!filter.isEmpty())
            QCOMPARE(seen.filters.value(0), filter);
    }
};

QTEST_MAIN(TestNativePickers)
#include "tst_native_pickers.moc"
