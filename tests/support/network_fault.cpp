#include "support/network_fault.h"

QString toString(NetworkFault fault) {
    switch (fault) {
    case NetworkFault::hang:
        return QStringLiteral("hang");
    case NetworkFault::refused:
        return QStringLiteral("refused");
    case NetworkFault::unauthorised:
        return QStringLiteral("401");
    case NetworkFault::serverError:
        return QStringLiteral("500");
    case NetworkFault::cutBody:
        return QStringLiteral("cut body");
    case NetworkFault::drip:
        return QStringLiteral("drip");
    case NetworkFault::redirect:
        return QStringLiteral("redirect");
    case NetworkFault::notJson:
        return QStringLiteral("not JSON");
    }
    return QStringLiteral("?");
}
