#include "presentation/views/workflows/workflow_step_draft_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Drafts on disk: one owner-only file per step inside the drafts folder, whatever the names.
class TestWorkflowStepDraftStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void draftsStayInsideTheFolderAndPrivate_data() {
        QTest::addColumn<QString>("workflow");
        QTest::addColumn<QString>("step");
        QTest::newRow("plain") << "ARBEITSABLAUFMontage"
                               << "schritt.jpg";
        QTest::newRow("climbing step name") << "ARBEITSABLAUFx"
                                            << "../../.bashrc";
        QTest::newRow("absolute path of a new step's file") << "ARBEITSABLAUFx"
                                                            << "/home/u/Bilder/neu.png";
        QTest::newRow("characters no file may have") << "ARBEITSABLAUFa:b"
                                                     << "a:b?*.jpg";
        QTest::newRow("umlauts") << "ARBEITSABLAUFPrüfung"
                                 << "Größe.png";
    }
    void draftsStayInsideTheFolderAndPrivate() {
        QFETCH(QString, workflow);
        QFETCH(QString, step);
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("drafts"));
        const WorkflowStepDraftStore store(folder);
        const WorkflowStepDraft draft{QStringLiteral("Titel"), QStringLiteral("Zeile 1\nZeile 2"),
                                      QByteArray("{\"shapes\":[1,2]}\0x", 18)};
        QVERIFY(store.write(workflow, step, draft));

        const QFileInfo file(store.pathFor(workflow, step));
        QVERIFY(file.exists());
        QCOMPARE(file.absolutePath(), QFileInfo(folder).absoluteFilePath());
        QVERIFY2(!file.fileName().contains(step) && !file.fileName().contains(workflow),
                 qPrintable(file.fileName()));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{file.fileName()});
        // Owner, group and others; nobody but the owner may read a draft.
        const QFileDevice::Permissions mode(0x7077);
        QCOMPARE(file.permissions() & mode, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(QFileInfo(folder).permissions() & mode,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(store.read(workflow, step), std::optional<WorkflowStepDraft>(draft));

        store.remove(workflow, step);
        QVERIFY(!QFileInfo::exists(file.filePath()));
        QCOMPARE(store.read(workflow, step), std::nullopt);
    }

    // Keys that only differ in where one name ends and the other begins are different steps;
    // a second write replaces the first.
    void eachStepHasItsOwnDraft() {
        QTemporaryDir root;
        const WorkflowStepDraftStore store(root.path());
        const WorkflowStepDraft first{QStringLiteral("eins"), QStringLiteral("a"), {}};
        const WorkflowStepDraft second{QStringLiteral("zwei"), QStringLiteral("b"), {}};
        QVERIFY(store.write(QStringLiteral("ab"), QStringLiteral("c"), first));
        QVERIFY(store.write(QStringLiteral("a"), QStringLiteral("bc"), second));
        QCOMPARE(store.read(QStringLiteral("ab"), QStringLiteral("c")),
                 std::optional<WorkflowStepDraft>(first));
        QCOMPARE(store.read(QStringLiteral("a"), QStringLiteral("bc")),
                 std::optional<WorkflowStepDraft>(second));
        QVERIFY(store.write(QStringLiteral("ab"), QStringLiteral("c"), second));
        QCOMPARE(store.read(QStringLiteral("ab"), QStringLiteral("c")),
                 std::optional<WorkflowStepDraft>(second));
        QCOMPARE(store.read(QStringLiteral("ab"), QStringLiteral("d")), std::nullopt);
    }

    // A renamed workflow takes every draft of its steps along, over a draft already filed under
    // the new name; a deleted one loses them. Drafts of other workflows, also ones whose name
    // only begins like it, stay where they are.
    void draftsFollowTheirWorkflow_data() {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("renamed") << false;
        QTest::newRow("deleted") << true;
    }
    void draftsFollowTheirWorkflow() {
        QFETCH(bool, deleted);
        QTemporaryDir root;
        const WorkflowStepDraftStore store(root.path());
        const QString from = QStringLiteral("ARBEITSABLAUFMontage");
        const QString to = QStringLiteral("ARBEITSABLAUFMontage neu");
        const WorkflowStepDraft a{QStringLiteral("A"), QStringLiteral("a"), QByteArray("{}")};
        const WorkflowStepDraft b{QStringLiteral("B"), QStringLiteral("b"), {}};
        const WorkflowStepDraft other{QStringLiteral("X"), QStringLiteral("x"), {}};
        QVERIFY(store.write(from, QStringLiteral("a.jpg"), a));
        QVERIFY(store.write(from, QStringLiteral("/home/u/Bilder/neu.png"), b));
        QVERIFY(store.write(to, QStringLiteral("a.jpg"), other));
        QVERIFY(store.write(QStringLiteral("ARBEITSABLAUFMontag"), QStringLiteral("a.jpg"), other));
        // A stray file in the folder is no draft of anything.
        QFile stray(root.filePath(QStringLiteral("notes.json")));
        QVERIFY(stray.open(QIODevice::WriteOnly));
        stray.write(R"({"workflow":"ARBEITSABLAUFMontage","step":"a.jpg"})");
        stray.close();

        if (deleted) {
            store.removeWorkflow(from);
        } else {
            QVERIFY(store.moveWorkflow(from, to));
            QCOMPARE(store.read(to, QStringLiteral("a.jpg")), std::optional<WorkflowStepDraft>(a));
            QCOMPARE(store.read(to, QStringLiteral("/home/u/Bilder/neu.png")), std::optional<WorkflowStepDraft>(b));
        }
        QVERIFY(store.stepsWithDrafts(from).isEmpty());
        QCOMPARE(store.read(from, QStringLiteral("a.jpg")), std::nullopt);
        QCOMPARE(store.read(QStringLiteral("ARBEITSABLAUFMontag"), QStringLiteral("a.jpg")),
                 std::optional<WorkflowStepDraft>(other));
        if (deleted)
            QCOMPARE(store.read(to, QStringLiteral("a.jpg")), std::optional<WorkflowStepDraft>(other));
        QVERIFY(stray.exists());
    }

    // A damaged file, or one that holds another step's draft, is no draft of this step.
    void foreignOrDamagedFilesAreNoDraft_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("cut off") << QByteArray("{\"workflow\":\"W\",\"step\":\"s\",\"title\":\"x");
        QTest::newRow("another step") << QByteArray(R"({"workflow":"W","step":"other","title":"x"})");
        QTest::newRow("not an object") << QByteArray("[1,2,3]");
    }
    void foreignOrDamagedFilesAreNoDraft() {
        QFETCH(QByteArray, content);
        QTemporaryDir root;
        const WorkflowStepDraftStore store(root.path());
        QFile file(store.pathFor(QStringLiteral("W"), QStringLiteral("s")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QCOMPARE(store.read(QStringLiteral("W"), QStringLiteral("s")), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestWorkflowStepDraftStore)
#include "tst_workflow_step_draft_store.moc"
