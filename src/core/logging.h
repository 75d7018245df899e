#pragma once

#include <QLoggingCategory>

// One category per area. Warnings and above are on by default; debug and info are switched on
// with --verbose or QT_LOGGING_RULES (see LogSink).

Q_DECLARE_LOGGING_CATEGORY(lcFailure)
Q_DECLARE_LOGGING_CATEGORY(lcNetwork)
Q_DECLARE_LOGGING_CATEGORY(lcStore)
Q_DECLARE_LOGGING_CATEGORY(lcLocale)
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcStartup)
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)
