#pragma once

#include "data/source.h"
