#include "data/core/network/http_error.h"

QString toString(HttpErrorKind kind) {
    switch (kind) {
    case HttpErrorKind::connectionTimeout:
        return QStringLiteral("connectionTimeout");
    case HttpErrorKind::sendTimeout:
        return QStringLiteral("sendTimeout");
    case HttpErrorKind::receiveTimeout:
        return QStringLiteral("receiveTimeout");
    case HttpErrorKind::badCertificate:
        return QStringLiteral("badCertificate");
    case HttpErrorKind::badResponse:
        return QStringLiteral("badResponse");
    case HttpErrorKind::cancel:
        return QStringLiteral("cancel");
    case HttpErrorKind::connectionError:
        return QStringLiteral("connectionError");
    case HttpErrorKind::tooLarge:
        return QStringLiteral("tooLarge");
    case HttpErrorKind::writeFailed:
        return QStringLiteral("writeFailed");
    case HttpErrorKind::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

bool HttpError::hasNoReply() const {
    return !response || (!response->hasData() && !response->statusCode);
}
