#include "core/api_failure.h"
#include "core/service_registry.h"
#include "di/modules/workflow_injection_container.h"
#include "domain/modules/workflow/repositories/workflow_repository.h"
#include "support/await_task.h"
#include "support/network_testbed.h"
#include "support/reference_server.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QSet>
#include <QTest>

using test_support::awaitTask;

namespace {
constexpr int kServerWait = 20000;
constexpr int kPageSize = 5;
const QString kPrefix = QStringLiteral("ARBEITSABLAUF");

// Signs in as another program would, for the token the data layer sends.
QStringList namesOf(const QList<WorkflowEntity>& workflows) {
    QStringList names;
    for (const WorkflowEntity& workflow : workflows)
        names << workflow.name;
    return names;
}

QStringList namesOf(const QList<WorkflowPictureEntity>& steps) {
    QStringList names;
    for (const WorkflowPictureEntity& step : steps)
        names << step.name;
    return names;
}

QString messageKeyOf(const FailurePtr& failure) {
    const auto* api = dynamic_cast<const ApiFailure*>(failure.get());
    return api ? api->messageKey() : QStringLiteral("<not a server failure>");
}
} // namespace

// The workflow data layer against the real reference server with its demo workflows: both
// lists, the steps of a workflow and every change the steps editor and the list make.
class TestWorkflowContract : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ReferenceServer> server;
    std::unique_ptr<NetworkTestbed> bed;
    QString token;

    WorkflowRepository& workflows() { return *ServiceRegistry::instance().get<WorkflowRepository>(); }

    // Every page of one kind's list, until a short one.
    QList<WorkflowEntity> allPages(WorkflowType type, std::optional<QString> search = std::nullopt) {
        QList<WorkflowEntity> all;
        for (int page = 1; page < 100; ++page) {
            const auto result =
                awaitTask(workflows().getAllWorkflows(InfinitePaginationParams{kPageSize, page}, search, type),
                          kServerWait);
            if (!result.isValue()) {
                qWarning("page %d failed: %s", page, qPrintable(result.failure()->toString()));
                return {};
            }
            all += result.value();
            if (result.value().size() < kPageSize)
                break;
        }
        return all;
    }
    QList<WorkflowEntity> everyWorkflow() { return allPages(WorkflowType::completed) + allPages(WorkflowType::uncompleted); }
    QList<WorkflowPictureEntity> steps(const QString& name) {
        const auto result = awaitTask(workflows().getWorkflow(name), kServerWait);
        if (!result.isValue())
            qWarning("steps of %s failed: %s", qPrintable(name), qPrintable(result.failure()->toString()));
        return result.isValue() ? result.value() : QList<WorkflowPictureEntity>{};
    }
    // An uncompleted demo workflow, not yet used by another test.
    QString freshUncompleted(int skip) {
        const QList<WorkflowEntity> open = allPages(WorkflowType::uncompleted);
        return open.size() > skip ? open.at(skip).name : QString();
    }

private Q_SLOTS:
    void initTestCase() {
        QLoggingCategory::setFilterRules(QStringLiteral("zelmo.failure=false"));
        if (ReferenceServer::binaryPath().isEmpty())
            QSKIP("this build has no reference server");
        server = ReferenceServer::demoWithSupervisor();
        // The demo data is drawn at the first start, which takes a while on a busy machine.
        QVERIFY2(server->start(240000), qPrintable(server->errorString()));
        token = server->accessToken(QStringLiteral("boss"), QStringLiteral("boss-pass-1"));
        QVERIFY(!token.isEmpty());
    }
    void cleanupTestCase() { server.reset(); }
    void init() {
        bed = std::make_unique<NetworkTestbed>(server->baseUrl(), server->baseUrl(),
                                               std::make_shared<QNetworkAccessManager>());
        bed->sessions().setToken(token);
        workflowInjectionContainer(ServiceRegistry::instance());
    }
    void cleanup() { bed.reset(); }

    void bothKindsAreListedApart() {
        const QList<WorkflowEntity> completed = allPages(WorkflowType::completed);
        const QList<WorkflowEntity> open = allPages(WorkflowType::uncompleted);
        QVERIFY(!completed.isEmpty());
        QVERIFY(open.size() > completed.size()); // every third demo workflow is completed
        for (const WorkflowEntity& workflow : completed)
            QCOMPARE(workflow.type, WorkflowType::completed);
        for (const WorkflowEntity& workflow : open)
            QCOMPARE(workflow.type, WorkflowType::uncompleted);
        const QList<WorkflowEntity> all = completed + open;
        QCOMPARE(all.size(), 12);
        // Pages neither overlap nor skip: every name once.
        const QStringList names = namesOf(all);
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), all.size());
        for (const WorkflowEntity& workflow : all) {
            QVERIFY2(workflow.name.startsWith(kPrefix), qPrintable(workflow.name));
            QVERIFY(!workflow.id.isEmpty());
            QVERIFY(workflow.createdAt.isValid() && workflow.updatedAt.isValid());
            QVERIFY(!workflow.thumbnailUrl.isEmpty());
        }
        // Newest change first, within each kind.
        for (const QList<WorkflowEntity>* list : {&completed, &open})
            for (qsizetype i = 1; i < list->size(); ++i)
                QVERIFY(list->at(i - 1).updatedAt >= list->at(i).updatedAt);
    }

    void aSearchNarrowsTheList() {
        const QList<WorkflowEntity> open = allPages(WorkflowType::uncompleted);
        QVERIFY(!open.isEmpty());
        const QString name = open.first().name;
        const QString word = name.mid(kPrefix.size()).section(QLatin1Char(' '), 0, 0);
        const QList<WorkflowEntity> found = allPages(WorkflowType::uncompleted, word);
        QVERIFY2(namesOf(found).contains(name), qPrintable(word));
        QVERIFY(found.size() <= open.size());
        for (const WorkflowEntity& workflow : found)
            QVERIFY(workflow.name.contains(word, Qt::CaseInsensitive));
        // An empty search is no search.
        QCOMPARE(namesOf(allPages(WorkflowType::uncompleted, QString())), namesOf(open));
    }

    void stepsComeWithTheirPictures() {
        const QString name = freshUncompleted(0);
        QVERIFY(!name.isEmpty());
        const QList<WorkflowPictureEntity> list = steps(name);
        QVERIFY2(list.size() >= 3 && list.size() <= 10, qPrintable(QString::number(list.size())));
        for (const WorkflowPictureEntity& step : list) {
            QVERIFY(!step.name.isEmpty());
            QVERIFY(!step.imageUrl.isEmpty());
            QVERIFY(!step.username.isEmpty());
            QVERIFY(step.createdAt.isValid());
        }
        // The same order on every read.
        QCOMPARE(namesOf(steps(name)), namesOf(list));
    }

    void aDescriptionAndTitleAreKept() {
        const QString name = freshUncompleted(0);
        const QList<WorkflowPictureEntity> before = steps(name);
        QVERIFY(before.size() >= 2);
        const QString picture = before.at(1).name;
        const QString description = QStringLiteral("Ölfilter lösen, „Dichtung“ prüfen: 50% / čvrsto");
        const QString title = QStringLiteral("Schritt 2 – Öl");
        const auto set = awaitTask(workflows().setDescriptionWorkflows(name, description, picture, title), kServerWait);
        QVERIFY2(set.isValue(), qPrintable(set.isValue() ? QString() : set.failure()->toString()));
        const QList<WorkflowPictureEntity> after = steps(name);
        QCOMPARE(namesOf(after), namesOf(before));
        QCOMPARE(after.at(1).description, std::optional<QString>(description));
        QCOMPARE(after.at(1).title, std::optional<QString>(title));

        const auto missing = awaitTask(
            workflows().setDescriptionWorkflows(name, description, QStringLiteral("no such step.jpg"), title),
            kServerWait);
        QVERIFY(missing.isFailure());
        QVERIFY(dynamic_cast<const ApiFailure*>(missing.failure().get()));
    }

    void aWorkflowIsCompletedOnceEveryStepIsDescribed() {
        const QString name = freshUncompleted(1);
        const QList<WorkflowPictureEntity> list = steps(name);
        QVERIFY(!list.isEmpty());
        for (const WorkflowPictureEntity& step : list) {
            const auto set = awaitTask(workflows().setDescriptionWorkflows(name, QStringLiteral("d"), step.name,
                                                                           QStringLiteral("t")),
                                       kServerWait);
            QVERIFY(set.isValue());
        }
        QVERIFY(namesOf(allPages(WorkflowType::completed)).contains(name));
        QVERIFY(!namesOf(allPages(WorkflowType::uncompleted)).contains(name));
    }

    void sortingPutsTheListedStepsFirst() {
        const QString name = freshUncompleted(0);
        const QStringList before = namesOf(steps(name));
        QVERIFY(before.size() >= 3);
        QStringList reversed = before;
        std::reverse(reversed.begin(), reversed.end());
        const auto sorted = awaitTask(workflows().sortWorkflowPictures(name, reversed), kServerWait);
        QVERIFY(sorted.isValue());
        QCOMPARE(namesOf(steps(name)), reversed);

        // Only one listed: it comes first, the rest keep their order.
        const QString last = reversed.last();
        const auto moved = awaitTask(workflows().sortWorkflowPictures(name, {last}), kServerWait);
        QVERIFY(moved.isValue());
        QCOMPARE(namesOf(steps(name)), QStringList{last} + reversed.mid(0, reversed.size() - 1));
    }

    void renameMovesTheWorkflow() {
        const QString name = freshUncompleted(2);
        QVERIFY(!name.isEmpty());
        const QString newName = kPrefix + QStringLiteral("Pumpe 50% Ö/č tauschen");
        const QStringList stepNames = namesOf(steps(name));
        const auto renamed = awaitTask(workflows().renameWorkflow(newName, name), kServerWait);
        QVERIFY2(renamed.isValue(), qPrintable(renamed.isValue() ? QString() : renamed.failure()->toString()));

        const QStringList listed = namesOf(everyWorkflow());
        QVERIFY2(listed.contains(newName), qPrintable(listed.join(QStringLiteral(" | "))));
        QVERIFY(!listed.contains(name));
        QCOMPARE(namesOf(steps(newName)), stepNames);
        const auto old = awaitTask(workflows().getWorkflow(name), kServerWait);
        QVERIFY(old.isFailure());
        QCOMPARE(messageKeyOf(old.failure()), QStringLiteral("apiError_workflow_not_found"));
    }

    // The screens add the prefix; a bare name reaching the server is refused and changes nothing.
    void aNewNameWithoutThePrefixIsRefused() {
        const QString name = freshUncompleted(2);
        QVERIFY(!name.isEmpty());
        const auto refused = awaitTask(workflows().renameWorkflow(QStringLiteral("Ohne Präfix"), name), kServerWait);
        QVERIFY(refused.isFailure());
        QCOMPARE(messageKeyOf(refused.failure()), QStringLiteral("apiError_invalid_name"));
        const QStringList listed = namesOf(everyWorkflow());
        QVERIFY(listed.contains(name));
        QVERIFY(!listed.contains(QStringLiteral("Ohne Präfix")));
        QVERIFY(!listed.contains(kPrefix + QStringLiteral("Ohne Präfix")));
    }

    void aTakenNameIsRefused() {
        const QList<WorkflowEntity> open = allPages(WorkflowType::uncompleted);
        QVERIFY(open.size() >= 2);
        const auto refused = awaitTask(workflows().renameWorkflow(open.at(1).name, open.at(0).name), kServerWait);
        QVERIFY(refused.isFailure());
        QVERIFY(dynamic_cast<const ApiFailure*>(refused.failure().get()));
        QVERIFY(namesOf(everyWorkflow()).contains(open.at(0).name));
    }

    void deleteRemovesTheWorkflow_data() {
        QTest::addColumn<bool>("withoutPrefix");
        QTest::newRow("full name") << false;
        QTest::newRow("name without the prefix") << true;
    }
    void deleteRemovesTheWorkflow() {
        QFETCH(bool, withoutPrefix);
        const QList<WorkflowEntity> before = everyWorkflow();
        const QString name = freshUncompleted(0);
        QVERIFY(name.startsWith(kPrefix));
        const QString sent = withoutPrefix ? name.mid(kPrefix.size()) : name;
        const auto deleted = awaitTask(workflows().deleteWorkflow(sent), kServerWait);
        QVERIFY2(deleted.isValue(), qPrintable(deleted.isValue() ? QString() : deleted.failure()->toString()));
        const QList<WorkflowEntity> after = everyWorkflow();
        QCOMPARE(after.size(), before.size() - 1);
        QVERIFY(!namesOf(after).contains(name));

        const auto again = awaitTask(workflows().deleteWorkflow(name), kServerWait);
        QVERIFY(again.isFailure());
        QCOMPARE(messageKeyOf(again.failure()), QStringLiteral("apiError_workflow_not_found"));
    }
};

QTEST_GUILESS_MAIN(TestWorkflowContract)
#include "tst_workflow_contract.moc"
