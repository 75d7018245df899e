#include "presentation/common_widgets/authorized_image_loader.h"

#include "core/logging.h"
#include "core/one_shot.h"
#include "core/request_deadline.h"
#include "core/service_registry.h"
#include "core/transfer_control.h"
#include "domain/modules/auth/usecases/get_session_use_case.h"
#include "presentation/common_widgets/authorized_image_decoder.h"

#include <QCoroSignal>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
QCoro::Task<std::optional<QString>> readSessionToken() {
    const std::shared_ptr<GetSessionUseCase> useCase = ServiceRegistry::instance().get<GetSessionUseCase>();
    const std::optional<SessionEntity> session = co_await useCase->call();
    if (!session || session->accessToken.isEmpty())
        co_return std::nullopt;
    co_return std::optional<QString>(session->accessToken);
}

// The address as logs may show it: no query, no user information.
QString loggable(const QString& address) {
    return QUrl(address).adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment).toString();
}
} // namespace

AuthorizedImageLoader::AuthorizedImageLoader(std::shared_ptr<QNetworkAccessManager> network,
                                             TokenSource tokenSource, qsizetype cacheBytes, QObject* parent,
                                             std::shared_ptr<const ServerOrigins> origins)
    : QObject(parent), m_network(std::move(network)), m_tokenSource(std::move(tokenSource)),
      m_origins(std::move(origins)), m_decoder(&AuthorizedImageDecoder::decode), m_cache(cacheBytes) {
    if (!m_origins) {
        ServiceRegistry& services = ServiceRegistry::instance();
        if (services.isRegistered<ServerOrigins>())
            m_origins = services.get<ServerOrigins>();
        else
            m_origins = std::make_shared<const ServerOrigins>(QStringList());
    }
    // Decoding is short and memory-hungry; two at a time keep the interface thread fed.
    m_decoders.setMaxThreadCount(2);
}

AuthorizedImageLoader::~AuthorizedImageLoader() {
    // The workers post their results to this object; they are done before it goes.
    m_decoders.waitForDone();
}

void AuthorizedImageLoader::registerLazily(ServiceRegistry& registry) {
    if (registry.isRegistered<AuthorizedImageLoader>())
        return;
    registry.registerLazySingleton<AuthorizedImageLoader>([](ServiceRegistry& services) {
        auto loader = std::make_shared<AuthorizedImageLoader>(services.get<QNetworkAccessManager>(),
                                                              sessionTokenSource());
        if (services.isRegistered<NetworkTimeouts>())
            loader->setLimits(*services.get<NetworkTimeouts>());
        return loader;
    });
}

AuthorizedImageLoader::TokenSource AuthorizedImageLoader::sessionTokenSource() {
    return [] { return readSessionToken(); };
}

QString AuthorizedImageLoader::addressOf(const QString& url, ImageQuality quality) {
    return url + qualityText(quality);
}

QCoro::Task<AuthorizedImageLoader::Fetched> AuthorizedImageLoader::fetch(QString address) {
    if (const QByteArray* cached = m_cache.object(address))
        co_return Fetched{Outcome::loaded, *cached};
    std::shared_ptr<Download> pending = m_downloads.value(address);
    if (!pending) {
        pending = std::make_shared<Download>();
        pending->done = std::make_shared<OneShot>();
        m_downloads.insert(address, pending);
        download(QPointer<AuthorizedImageLoader>(this), address, pending);
    }
    // Only the download is touched from here on: this loader may be gone when it ends.
    const std::shared_ptr<OneShot> done = pending->done;
    co_await done->wait();
    // A copy: QCoro 0.8 moves from a non-const lvalue given to co_return, and others share it.
    co_return Fetched(pending->result);
}

QCoro::Task<AuthorizedImageLoader::Fetched>
AuthorizedImageLoader::fetchOriginal(QString url, std::shared_ptr<TransferControl> transfer) {
    if (transfer && transfer->isCancelled())
        co_return Fetched{};
    const QPointer<AuthorizedImageLoader> self(this);
    const std::shared_ptr<QNetworkAccessManager> network = m_network;
    QCoro::Task<std::optional<QString>> reading = token();
    const std::optional<QString> sessionToken = co_await reading;
    if (!self || (transfer && transfer->isCancelled()))
        co_return Fetched{};
    if (!sessionToken)
        co_return Fetched{Outcome::noSession, {}};
    const std::optional<QString> carried = mayCarryToken(url) ? sessionToken : std::nullopt;
    QCoro::Task<Fetched> requesting = request(network, url, carried, m_limits.downloads, transfer);
    co_return co_await requesting;
}

QCoro::Task<std::optional<QString>> AuthorizedImageLoader::token() {
    if (m_token)
        co_return std::optional<QString>(m_token); // a copy, see fetch()
    std::shared_ptr<TokenRead> read = m_tokenRead;
    if (!read) {
        read = std::make_shared<TokenRead>();
        read->done = std::make_shared<OneShot>();
        m_tokenRead = read;
        // May finish at once (and forget m_tokenRead) when the session is read without waiting.
        readToken(QPointer<AuthorizedImageLoader>(this), m_tokenSource, read);
    }
    const std::shared_ptr<OneShot> done = read->done;
    co_await done->wait();
    co_return std::optional<QString>(read->token);
}

bool AuthorizedImageLoader::mayCarryToken(const QString& address) {
    if (m_origins->contains(QUrl(address)))
        return true;
    if (!std::exchange(m_toldOfForeignAddress, true))
        qCWarning(lcNetwork).noquote() << "a picture address outside the configured servers is fetched without "
                                          "the session's token:"
                                       << loggable(address);
    return false;
}

QCoro::Task<> AuthorizedImageLoader::readToken(QPointer<AuthorizedImageLoader> self, TokenSource source,
                                               std::shared_ptr<TokenRead> read) {
    std::optional<QString> token;
    try {
        QCoro::Task<std::optional<QString>> reading = source();
        token = co_await reading;
    } catch (const std::exception& error) {
        qCWarning(lcNetwork) << "pictures: the session could not be read:" << error.what();
    }
    if (token && token->isEmpty())
        token.reset();
    // A read that clear() overtook belongs to the session before it; it is not kept.
    if (self && self->m_tokenRead == read) {
        self->m_tokenRead.reset();
        self->m_token = token;
        if (token)
            Q_EMIT self->sessionAvailable();
    }
    read->token = std::move(token);
    read->done->fire();
}

QCoro::Task<> AuthorizedImageLoader::download(QPointer<AuthorizedImageLoader> self, QString address,
                                              std::shared_ptr<Download> pending) {
    const std::shared_ptr<QNetworkAccessManager> network = self->m_network;
    const RequestLimits limits = self->m_limits.pictures;
    QCoro::Task<std::optional<QString>> reading = self->token();
    const std::optional<QString> token = co_await reading;
    if (!self || !token) {
        pending->result = Fetched{self ? Outcome::noSession : Outcome::failed, {}};
    } else {
        const std::optional<QString> carried = self->mayCarryToken(address) ? token : std::nullopt;
        QCoro::Task<Fetched> requesting = request(network, address, carried, limits, nullptr);
        pending->result = co_await requesting;
    }
    if (self)
        self->finishDownload(address, pending);
    pending->done->fire();
}

QCoro::Task<AuthorizedImageLoader::Fetched>
AuthorizedImageLoader::request(std::shared_ptr<QNetworkAccessManager> network, QString address,
                               std::optional<QString> token, RequestLimits limits,
                               std::shared_ptr<TransferControl> transfer) {
    QNetworkRequest request{QUrl(address)};
    if (token)
        request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
    // A redirect target is not ours to send the token to.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Qt's own limit is the gap between two pieces; the deadline bounds the whole.
    request.setTransferTimeout(static_cast<int>(limits.receive.count()));

    const QPointer<QNetworkReply> reply = network->get(request);
    auto* deadline = new RequestDeadline(limits, reply);
    QObject::connect(reply, &QNetworkReply::downloadProgress, deadline, &RequestDeadline::moved);
    QObject::connect(deadline, &RequestDeadline::expired, reply, &QNetworkReply::abort);
    auto tooLarge = std::make_shared<bool>(false);
    const auto limitSize = [reply, tooLarge](qint64 received, qint64 total) {
        if (received > maxDownloadBytes || total > maxDownloadBytes) {
            *tooLarge = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, limitSize);
    if (transfer) {
        const auto abort = [reply] {
            if (reply)
                reply->abort();
        };
        QObject::connect(transfer.get(), &TransferControl::cancelled, reply, abort);
    }
    if (!reply->isFinished())
        co_await qCoro(reply.data(), &QNetworkReply::finished);
    if (!reply) {
        qCWarning(lcNetwork) << "picture request ended without a reply:" << loggable(address);
        co_return Fetched{};
    }
    reply->deleteLater();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body =
        reply->error() == QNetworkReply::NoError && !*tooLarge ? reply->readAll() : QByteArray();
    // A page or a message sent with a success status (a proxy's, a portal's) is no picture.
    const QByteArray type = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray().toLower();
    const bool notAPicture = type.startsWith("text/") || type.contains("json");
    if (status < 200 || status > 299 || body.isEmpty() || notAPicture) {
        const QString why = notAPicture                                ? QStringLiteral("(not a picture)")
                            : *tooLarge                                ? QStringLiteral("(too large)")
                            : deadline->reason() != RequestDeadline::Reason::none ? deadline->describe()
                                                                               : reply->errorString();
        qCWarning(lcNetwork).noquote() << "picture request failed:" << loggable(address) << "status" << status << why;
        co_return Fetched{};
    }
    co_return Fetched{Outcome::loaded, body};
}

void AuthorizedImageLoader::finishDownload(const QString& address, const std::shared_ptr<Download>& pending) {
    if (!pending->cacheable)
        return; // evicted or cleared while on its way; a newer request owns the address now
    m_downloads.remove(address);
    if (pending->result.outcome != Outcome::loaded)
        return;
    // A reply's bytes come with the room their reading grew into; kept, they cost their size only,
    // as the budget counts them.
    auto* kept = new QByteArray(pending->result.bytes);
    kept->squeeze();
    m_cache.insert(address, kept, kept->size());
}

void AuthorizedImageLoader::decode(QByteArray bytes, QSize targetPixels, ImageFit fit, QObject* receiver,
                                   std::function<void(QImage)> onDecoded, Finish finish) {
    // Only copied on the worker, never dereferenced there.
    const QPointer<QObject> guard(receiver);
    const Decoder decoder = m_decoder;
    m_decoders.start([this, decoder, bytes, targetPixels, fit, guard, onDecoded, finish]() {
        QImage image = decoder(bytes, targetPixels, fit);
        if (finish && !image.isNull())
            image = finish(std::move(image));
        const auto deliver = [guard, onDecoded, image]() {
            if (guard)
                onDecoded(image);
        };
        QMetaObject::invokeMethod(this, deliver, Qt::QueuedConnection);
    });
}

void AuthorizedImageLoader::setLimits(const NetworkTimeouts& limits) {
    m_limits = limits;
}

void AuthorizedImageLoader::setDecoder(Decoder decoder) {
    m_decoder = std::move(decoder);
}

void AuthorizedImageLoader::evict(const QString& address) {
    m_cache.remove(address);
    m_decoded.evictAddress(address);
    if (const std::shared_ptr<Download> pending = m_downloads.take(address))
        pending->cacheable = false;
}

void AuthorizedImageLoader::evictPicture(const QString& url) {
    evict(url);
    for (const ImageQuality quality : {ImageQuality::low, ImageQuality::medium, ImageQuality::high})
        evict(addressOf(url, quality));
}

void AuthorizedImageLoader::clear() {
    m_cache.clear();
    m_decoded.clear();
    for (const std::shared_ptr<Download>& pending : std::as_const(m_downloads))
        pending->cacheable = false;
    m_downloads.clear();
    m_token.reset();
    m_tokenRead.reset();
}
