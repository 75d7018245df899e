#include "presentation/localization/localization.h"
#include "presentation/localization/qt_catalogue.h"

#include "core/memory_settings_store.h"

#include <QFileDialog>
#include <QKeySequence>
#include <QLabel>
#include <QTest>

// Qt's own texts follow the interface's language: the key names the F1 sheet shows and the
// labels of the file pickers.
class TestQtCatalogue : public QObject {
    Q_OBJECT
private:
    MemorySettingsStore settings;

private Q_SLOTS:
    void initTestCase() {
        Localization::instance().init(&settings);
    }
    void cleanup() {
        Localization::instance().setLanguage(QStringLiteral("en"));
    }

    void keyNamesAreInTheChosenLanguage_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("shown");
        const QKeySequence ctrlDel(Qt::CTRL | Qt::Key_Delete);
        const QKeySequence ctrlShiftS(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
        QTest::newRow("de Ctrl+Del") << "de" << ctrlDel << "Strg+Entf";
        QTest::newRow("de Ctrl+Shift+S") << "de" << ctrlShiftS << QStringLiteral("Strg+Umschalt+S");
        QTest::newRow("de Home") << "de" << QKeySequence(Qt::Key_Home) << QStringLiteral("Pos1");
        QTest::newRow("hr Ctrl+Del") << "hr" << ctrlDel << QStringLiteral("Ctrl+Izbriši");
        QTest::newRow("en Ctrl+Del") << "en" << ctrlDel << "Ctrl+Del";
    }
    void keyNamesAreInTheChosenLanguage() {
        QFETCH(QString, code);
        QFETCH(QKeySequence, keys);
        QFETCH(QString, shown);
        // From another language first, so that a catalogue left over from before cannot pass.
        Localization::instance().setLanguage(code == QLatin1String("de") ? QStringLiteral("hr")
                                                                         : QStringLiteral("de"));
        Localization::instance().setLanguage(code);
        QCOMPARE(keys.toString(QKeySequence::NativeText), shown);
    }

    // A picker that is already open changes its labels with the language.
    void anOpenPickerFollowsTheLanguage() {
        QFileDialog picker(nullptr, QString(), QDir::homePath());
        picker.setOption(QFileDialog::DontUseNativeDialog);
        auto* lookIn = picker.findChild<QLabel*>(QStringLiteral("lookInLabel"));
        QVERIFY(lookIn);
        const QString english = lookIn->text();
        Localization::instance().setLanguage(QStringLiteral("de"));
        QCOMPARE(lookIn->text(), QStringLiteral("Suchen in:"));
        Localization::instance().setLanguage(QStringLiteral("en"));
        QCOMPARE(lookIn->text(), english);
    }
};

QTEST_MAIN(TestQtCatalogue)
#include "tst_qt_catalogue.moc"
