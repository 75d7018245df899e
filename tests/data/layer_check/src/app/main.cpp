#include "di/container.h"
#include "presentation/page.h"

#include <QWidget>
