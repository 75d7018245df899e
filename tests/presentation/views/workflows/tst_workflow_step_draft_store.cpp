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
