#include "presentation/views/workflows/workflow_step_order.h"

#include <QTest>

// The order sent when a step is dropped onto another.
class TestWorkflowStepOrder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theOrderSentForAMove_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("expected");
        const QStringList abc{"a", "b", "c"};
        QTest::newRow("down") << abc << 0 << 2 << QStringList{"b", "c", "a"};
        QTest::newRow("up") << abc << 2 << 0 << QStringList{"c", "a", "b"};
        QTest::newRow("onto itself") << abc << 1 << 1 << abc;
        QTest::newRow("past the end") << abc << 0 << 9 << QStringList{"b", "c", "a"};
        QTest::newRow("before the start") << abc << 1 << -3 << QStringList{"b", "a", "c"};
        QTest::newRow("two steps of one name")
            << QStringList{"a", "b", "a", "c"} << 0 << 2 << QStringList{"b", "c", "a"};
        QTest::newRow("unsaved steps never named")
            << QStringList{"", "a", "b"} << 1 << 2 << QStringList{"b", "a"};
        QTest::newRow("an unsaved step does not move") << QStringList{"", "a"} << 0 << 1 << QStringList{};
    }
    void theOrderSentForAMove() {
        QFETCH(QStringList, names);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, expected);
        QList<WorkflowPictureEntity> steps;
        for (const QString& name : names) {
            WorkflowPictureEntity step;
            step.name = name;
            steps << step;
        }
        QCOMPARE(WorkflowStepOrder::moved(steps, from, to), expected);
    }
};

QTEST_GUILESS_MAIN(TestWorkflowStepOrder)
#include "tst_workflow_step_order.moc"
