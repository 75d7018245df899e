#pragma once

#include <QStringList>

class QWidget;

namespace test_support {

// Every visible control in `root` that the keyboard reaches (a focus policy with Tab) and that a
// screen reader would announce without a name: its accessible interface has an empty name (Qt
// takes a button's or label buddy's text for it; an icon button needs setAccessibleName). Each
// entry names the widget's class and object name.
QStringList unnamedControls(QWidget* root);

} // namespace test_support

// Fails the test when a control in `root` has no accessible name.
#define ZELMO_VERIFY_ACCESSIBLE(root)                                                                       \
    do {                                                                                                       \
        const QStringList zelmoUnnamed = test_support::unnamedControls(root);                                 \
        QVERIFY2(zelmoUnnamed.isEmpty(), qPrintable(QStringLiteral("controls without an accessible name:\n") + \
                                                    zelmoUnnamed.join(QLatin1Char('\n'))));                    \
    } while (false)
