#include "core/leftover_sweeper.h"
#include "data/core/settings/qsettings_store.h"
#include "presentation/views/workflows/workflow_step_draft_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {
bool writeFile(const QString& path, const QByteArray& content = QByteArrayLiteral("x")) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}
} // namespace

// What the stores of the program tell the next start's sweep (LeftoverSweeper) about the work
// files their saves may leave behind.
class TestStoreLeftovers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The stores name the work files QSaveFile really leaves ("<file>.XXXXXX", linked in just
    // before the rename over the file) and nothing else of theirs.
    void storesNameTheWorkFilesTheirSavesLeave() {
        QTemporaryDir folder;
        const WorkflowStepDraftStore drafts(folder.filePath(QStringLiteral("drafts")));
        QVERIFY(drafts.write(QStringLiteral("w"), QStringLiteral("s"), WorkflowStepDraft{QStringLiteral("t"), {}, {}}));
        const QString draft = drafts.pathFor(QStringLiteral("w"), QStringLiteral("s"));
        QVERIFY(writeFile(draft + QStringLiteral(".Fjlczb")));
        QSettingsStore settings(folder.filePath(QStringLiteral("settings/ZelmoDesktop.conf")));
        settings.setString(QStringLiteral("locale"), QStringLiteral("hr"));
        const QString settingsFile = folder.filePath(QStringLiteral("settings/ZelmoDesktop.conf"));
        QVERIFY(writeFile(settingsFile + QStringLiteral(".q8ZeN1")));

        QStringList removed = LeftoverSweeper::sweepWorkFiles(drafts.leftovers()) +
                              LeftoverSweeper::sweepWorkFiles(settings.leftovers());

        QCOMPARE(removed, (QStringList{draft + QStringLiteral(".Fjlczb"), settingsFile + QStringLiteral(".q8ZeN1")}));
        QCOMPARE(drafts.read(QStringLiteral("w"), QStringLiteral("s"))->title, QStringLiteral("t"));
        QCOMPARE(settings.getString(QStringLiteral("locale")), std::optional<QString>(QStringLiteral("hr")));
    }
};

QTEST_GUILESS_MAIN(TestStoreLeftovers)
#include "tst_store_leftovers.moc"
