#include "presentation/page.h"

#include <QtNetwork/QNetworkReply>
