#include "support/accessibility_check.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

// The accessibility check itself: it must name what a screen reader could not announce, and
// only that.
class TestAccessibilityCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findsOnlyTheControlsWithoutAName() {
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        auto* text = new QPushButton(QStringLiteral("Save"), &page); // named by its text
        auto* icon = new QPushButton(&page);                        // an icon alone says nothing
        icon->setObjectName(QStringLiteral("iconOnly"));
        auto* named = new QPushButton(&page);
        named->setAccessibleName(QStringLiteral("Close"));
        auto* label = new QLabel(QStringLiteral("Name"), &page);
        auto* field = new QLineEdit(&page);
        label->setBuddy(field); // the label names the field
        auto* bare = new QLineEdit(&page);
        bare->setObjectName(QStringLiteral("bareField"));
        for (QWidget* widget : {static_cast<QWidget*>(text), static_cast<QWidget*>(icon), static_cast<QWidget*>(named),
                                static_cast<QWidget*>(label), static_cast<QWidget*>(field), static_cast<QWidget*>(bare)})
            column->addWidget(widget);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        const QStringList unnamed = test_support::unnamedControls(&page);
        QCOMPARE(unnamed, (QStringList{QStringLiteral("QPushButton \"iconOnly\""), QStringLiteral("QLineEdit \"bareField\"")}));

        icon->setAccessibleName(QStringLiteral("Refresh"));
        bare->hide(); // what is not shown is not announced
        ZELMO_VERIFY_ACCESSIBLE(&page);
    }
};

QTEST_MAIN(TestAccessibilityCheck)
#include "tst_accessibility_check.moc"
