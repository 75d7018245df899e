#pragma once

#include "core/json.h"

#include <QByteArray>
#include <QString>

// A JSON Web Token with the given payload and a placeholder signature.
inline QString jwtToken(const Json& payload) {
    const auto part = [](const std::string& text) {
        return QByteArray::fromStdString(text).toBase64(QByteArray::Base64UrlEncoding |
                                                        QByteArray::OmitTrailingEquals);
    };
    return QString::fromLatin1(part(R"({"alg":"HS256","typ":"JWT"})") + '.' + part(payload.dump()) + '.' +
                               part("signature"));
}
