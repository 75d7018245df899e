#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace test_support {

// Switches the language of a live widget tree from the current one to `language` and
// answers what stayed behind: every visible text (labels, buttons, hints, placeholders,
// titles, tool tips, open menus) that still equals the previous language's translation of
// its own key while the new language's translation of that key differs. A trailing ":" is
// allowed around a translation. Words that read the same in both languages and texts that
// are no translation at all are never reported. Each entry names the widget and the text.
QStringList staleTextsAfterSwitch(QWidget* root, const QString& language);

} // namespace test_support

// Fails the test when anything in `root` kept its old-language text after switching.
#define ZELMO_VERIFY_RETRANSLATED(root, language)                                                            \
    do {                                                                                                       \
        const QStringList zelmoStale = test_support::staleTextsAfterSwitch((root), (language));               \
        QVERIFY2(zelmoStale.isEmpty(), qPrintable(QStringLiteral("still in the previous language:\n") +      \
                                                  zelmoStale.join(QLatin1Char('\n'))));                      \
    } while (false)
