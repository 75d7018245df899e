#include "data/source.h"

#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <zip.h>
