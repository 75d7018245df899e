#include "data/modules/update/remote/update_feed_client.h"

#include "core/local_failure.h"
#include "core/request_deadline.h"
#include "data/modules/update/remote/reply_deadline.h"

#include <QCoroSignal>
#include <QFile>
#include <QNetworkReply>
#include <QPointer>

#include <memory>

namespace {
bool isSuccess(const QNetworkReply* reply) {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 200 && status < 300;
}

QString failureOf(const QNetworkReply* reply, const ReplyDeadline* deadline) {
    if (deadline && deadline->expired())
        return QStringLiteral("no answer in time");
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        return QStringLiteral("HTTP %1").arg(status.toInt());
    return reply->errorString();
}

std::shared_ptr<LocalFailure> failure(const QString& what, const QString& why) {
    return std::make_shared<LocalFailure>(what + QStringLiteral(": ") + why);
}
} // namespace

UpdateFeedClient::UpdateFeedClient(RequestLimits limits, QObject* parent)
    : QObject(parent), m_limits(limits) {
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

QNetworkRequest UpdateFeedClient::requestTo(const QString& url, const Headers& headers) const {
    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    return request;
}

QCoro::Task<Result<QByteArray>> UpdateFeedClient::fetchDocument(QString url, Headers headers) {
    const QString what = QStringLiteral("the update feed could not be read");
    const QPointer<UpdateFeedClient> self(this);
    const QPointer<QNetworkReply> reply = m_network.get(requestTo(url, headers));
    const QPointer<ReplyDeadline> deadline =
        new ReplyDeadline(reply, m_limits.connect, m_limits.total, ReplyDeadline::Kind::Total);
    auto tooLarge = std::make_shared<bool>(false);
    const auto limitSize = [reply, tooLarge](qint64 received, qint64) {
        if (received > maxDocumentSize && reply) {
            *tooLarge = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, limitSize);
    if (!reply->isFinished())
        co_await qCoro(reply.data(), &QNetworkReply::finished);
    if (!self || !reply)
        co_return Result<QByteArray>(failure(what, QStringLiteral("the client went away")));
    reply->deleteLater();
    if (*tooLarge)
        co_return Result<QByteArray>(failure(what, QStringLiteral("too large")));
    if (reply->error() != QNetworkReply::NoError || !isSuccess(reply))
        co_return Result<QByteArray>(failure(what, failureOf(reply, deadline)));
    co_return Result<QByteArray>(reply->readAll());
}

QCoro::Task<VoidResult> UpdateFeedClient::download(QString url, Headers headers, QString path) {
    const QString what = QStringLiteral("the installer could not be downloaded");
    const QPointer<UpdateFeedClient> self(this);
    auto file = std::make_shared<QFile>(path);
    // NewOnly: whatever lies there already is never written through or replaced.
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly))
        co_return VoidResult(failure(what, QStringLiteral("no file: ") + file->errorString()));
    const QPointer<QNetworkReply> reply = m_network.get(requestTo(url, headers));
    const QPointer<ReplyDeadline> deadline =
        new ReplyDeadline(reply, m_limits.connect, m_limits.receive, ReplyDeadline::Kind::Idle);
    // The idle limit restarts with every byte; a dripping download is caught by its pace.
    const RequestLimits pace{.minBytesPerSecond = m_limits.minBytesPerSecond, .rateWindow = m_limits.rateWindow};
    auto* paceDeadline = new RequestDeadline(pace, reply);
    QObject::connect(reply, &QNetworkReply::downloadProgress, paceDeadline, &RequestDeadline::moved);
    QObject::connect(paceDeadline, &RequestDeadline::expired, reply, &QNetworkReply::abort);
    auto writeFailed = std::make_shared<bool>(false);
    const auto writePiece = [reply, file, writeFailed] {
        if (!reply || *writeFailed || !isSuccess(reply))
            return; // a refusal's body is no installer
        const QByteArray piece = reply->readAll();
        if (file->write(piece) != piece.size()) {
            *writeFailed = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, writePiece);
    if (!reply->isFinished())
        co_await qCoro(reply.data(), &QNetworkReply::finished);
    if (!self || !reply)
        co_return VoidResult(failure(what, QStringLiteral("the client went away")));
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError || !isSuccess(reply) || *writeFailed) {
        const QString why = *writeFailed ? file->errorString()
                            : paceDeadline->reason() != RequestDeadline::Reason::none ? paceDeadline->describe()
                                                                                      : failureOf(reply, deadline);
        co_return VoidResult(failure(what, why));
    }
    const QByteArray rest = reply->readAll();
    if (file->write(rest) != rest.size() || !file->flush())
        co_return VoidResult(failure(QStringLiteral("the installer could not be written"), file->errorString()));
    file->close();
    co_return VoidResult(Unit{});
}
