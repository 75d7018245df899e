#pragma once

#include "domain/repository.h"
