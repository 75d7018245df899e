#pragma once

#include "core/clock.h"

#include <QCoroTask>
