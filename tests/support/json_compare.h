#pragma once

#include "core/json.h"

#include <QTest>

// QCOMPARE for JSON values: QTest cannot print nlohmann values, so compare and show both dumps.
#define QCOMPARE_JSON(actual, expected)                                                                           \
    do {                                                                                                          \
        const Json zelmoActual = (actual);                                                                        \
        const Json zelmoExpected = (expected);                                                                    \
        QVERIFY2(zelmoActual == zelmoExpected,                                                                    \
                 ("actual " + zelmoActual.dump() + "\nexpected " + zelmoExpected.dump()).c_str());               \
    } while (false)
