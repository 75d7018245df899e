#include "data/core/network/request_options.h"

namespace {
void appendQuery(QByteArray& out, const QByteArray& key, const Json& value) {
    if (value.is_null())
        return;
    if (value.is_array()) {
        for (const Json& element : value)
            appendQuery(out, key, element);
        return;
    }
    if (value.is_object()) {
        for (const auto& [member, memberValue] : value.items())
            appendQuery(out, key + '[' + QByteArray::fromStdString(member) + ']', memberValue);
        return;
    }
    const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    if (!out.isEmpty())
        out += '&';
    out += QUrl::toPercentEncoding(QString::fromUtf8(key)) + '=' +
           QUrl::toPercentEncoding(QString::fromStdString(text));
}
} // namespace

RequestOptions RequestOptions::fromClient(const HttpClientOptions& options) {
    RequestOptions request;
    request.baseUrl = options.baseUrl;
    request.timeouts = options.timeouts;
    request.responseType = options.responseType;
    request.headers = options.headers;
    return request;
}

bool RequestOptions::isAbsolute() const {
    return path.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           path.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QByteArray RequestOptions::encodedQuery() const {
    QByteArray out;
    if (query.is_object())
        for (const auto& [key, value] : query.items())
            appendQuery(out, QByteArray::fromStdString(key), value);
    return out;
}

QString RequestOptions::addressWithoutQuery() const {
    QString address = isAbsolute() ? path : baseUrl + path;
    const qsizetype end = address.indexOf(QLatin1Char('?'));
    if (end >= 0)
        address.truncate(end);
    // Credentials never belong in a log line.
    if (address.contains(QLatin1Char('@')))
        return QUrl(address).toString(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
    return address;
}

QUrl RequestOptions::uri() const {
    QString address = isAbsolute() ? path : baseUrl + path;
    const QByteArray queryText = encodedQuery();
    if (!queryText.isEmpty())
        address += (address.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) +
                   QString::fromLatin1(queryText);
    return QUrl(address, QUrl::TolerantMode);
}
