#pragma once

#include "models/record.h"
