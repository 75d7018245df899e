#pragma once

#include <QProcessEnvironment>
#include <QTemporaryDir>

// The environment for starting the real program on its own: everything it keeps lives in `home`,
// it draws offscreen, no server answers, and no logging rules come from outside.
QProcessEnvironment isolatedProgramEnvironment(const QTemporaryDir& home);
