#pragma once

#include "core/json.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>
#include <QUrlQuery>
#include <optional>

// One request as it reached the (fake or loopback) network: method, address, headers, body.
struct RecordedRequest {
    QByteArray method;
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    std::optional<QByteArray> header(const QByteArray& name) const {
        for (const auto& [key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return std::nullopt;
    }
    // The path as sent, percent-encoding kept ("/v1/bundle/a%2Fb").
    QString encodedPath() const { return url.path(QUrl::FullyEncoded); }
    // The value of a query key, decoded; a null text when the key is absent.
    QString queryValue(const QString& key) const {
        const QUrlQuery query(url);
        return query.hasQueryItem(key) ? query.queryItemValue(key, QUrl::FullyDecoded) : QString();
    }
    QStringList queryKeys() const {
        QStringList keys;
        for (const auto& [key, value] : QUrlQuery(url).queryItems())
            keys << key;
        return keys;
    }
    Json jsonBody() const { return Json::parse(body.constBegin(), body.constEnd(), nullptr, false); }
};
