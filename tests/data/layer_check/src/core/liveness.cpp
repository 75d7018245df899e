#include "core/clock.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <csignal>
#endif
