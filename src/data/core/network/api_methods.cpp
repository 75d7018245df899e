#include "data/core/network/api_methods.h"

QByteArray httpVerb(ApiMethods method) {
    switch (method) {
    case ApiMethods::GET:
        return QByteArrayLiteral("GET");
    case ApiMethods::POST:
        return QByteArrayLiteral("POST");
    case ApiMethods::PUT:
        return QByteArrayLiteral("PUT");
    case ApiMethods::DELETE:
        return QByteArrayLiteral("DELETE");
    case ApiMethods::PATCH:
        return QByteArrayLiteral("PATCH");
    }
    return QByteArrayLiteral("GET");
}

QString toString(ApiMethods method) {
    return QStringLiteral("ApiMethods.") + QString::fromLatin1(httpVerb(method));
}
