#include "core/logging.h"

Q_LOGGING_CATEGORY(lcFailure, "zelmo.failure")
Q_LOGGING_CATEGORY(lcNetwork, "zelmo.network")
Q_LOGGING_CATEGORY(lcStore, "zelmo.store")
Q_LOGGING_CATEGORY(lcLocale, "zelmo.locale")
Q_LOGGING_CATEGORY(lcApp, "zelmo.app")
Q_LOGGING_CATEGORY(lcStartup, "zelmo.startup")
Q_LOGGING_CATEGORY(lcUpdate, "zelmo.update")
