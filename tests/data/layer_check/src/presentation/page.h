#pragma once

#include "domain/repository.h"

#include <QWidget>
