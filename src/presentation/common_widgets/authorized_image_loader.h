#pragma once

#include "core/network_timeouts.h"
#include "core/server_origins.h"
#include "models/common/image_quality.h"
#include "presentation/common_widgets/decoded_picture_cache.h"
#include "presentation/common_widgets/image_fit.h"

#include <QByteArray>
#include <QCache>
#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <optional>

class OneShot;
class QNetworkAccessManager;
class ServiceRegistry;
class TransferControl;

// Fetches server pictures with the session's token and keeps their encoded bytes, for every
// AuthorizedImage of the program (one instance, in the service registry).
//
// - The token is read once, at the first request, and kept until clear() (signing out). It goes
//   only to the configured servers' origins (ServerOrigins); a picture elsewhere is fetched
//   without it, and the first such address is logged.
// - The bytes are cached by their full address (quality text included) within a byte budget;
//   the least recently used go first. Requests for an address already on its way join it.
// - Redirects are never followed: a 3xx is a failure, so the token never travels elsewhere.
// - Decoding runs on the loader's worker threads; the result comes back on the GUI thread.
class AuthorizedImageLoader : public QObject {
    Q_OBJECT
public:
    // The session's access token, or nothing when nobody is signed in.
    using TokenSource = std::function<QCoro::Task<std::optional<QString>>()>;
    // Runs on a worker thread: bytes, target size in device pixels, fit → the image (null: failed).
    using Decoder = std::function<QImage(const QByteArray&, QSize, ImageFit)>;
    // Runs on the worker after a successful decode: the picture as it is to be kept (cut to its
    // box, corners rounded, ...).
    using Finish = std::function<QImage(QImage)>;

    static constexpr qsizetype defaultCacheBytes = 96LL * 1024 * 1024;
    // A picture body beyond this is cut off and counts as failed.
    static constexpr qint64 maxDownloadBytes = 64LL * 1024 * 1024;

    enum class Outcome { loaded, noSession, failed };
    struct Fetched {
        Outcome outcome = Outcome::failed;
        QByteArray bytes;
    };

    // `origins`: where the token may go; without them, those of the service registry (the
    // configured servers), else nowhere.
    AuthorizedImageLoader(std::shared_ptr<QNetworkAccessManager> network, TokenSource tokenSource,
                          qsizetype cacheBytes = defaultCacheBytes, QObject* parent = nullptr,
                          std::shared_ptr<const ServerOrigins> origins = nullptr);
    ~AuthorizedImageLoader() override;

    // Registers the program's loader -- on the registry's network manager, with the token of
    // GetSessionUseCase -- unless a loader is registered already (tests bring their own).
    static void registerLazily(ServiceRegistry& registry);
    // The access token of the stored session, read through GetSessionUseCase of the registry.
    static TokenSource sessionTokenSource();

    // The address a picture is fetched from at a quality: the quality text directly after `url`.
    static QString addressOf(const QString& url, ImageQuality quality);

    // The bytes at `address` (a full address), from the cache or the network.
    QCoro::Task<Fetched> fetch(QString address);

    // The bytes at `url` exactly as the server holds them -- no quality text, nothing decoded -- for
    // saving or copying the original. Always from the network and never cached, so that big
    // originals do not push the thumbnails out; the token, redirect and size rules are fetch()'s.
    // A cancel through `transfer` (may be null) aborts the request: the outcome is `failed`, and
    // the caller tells a cancel from a failure by transfer->isCancelled().
    QCoro::Task<Fetched> fetchOriginal(QString url, std::shared_ptr<TransferControl> transfer = {});

    // Decodes on a worker thread (then `finish`, when given) and calls `onDecoded` on the GUI
    // thread, only while `receiver` lives.
    void decode(QByteArray bytes, QSize targetPixels, ImageFit fit, QObject* receiver,
                std::function<void(QImage)> onDecoded, Finish finish = {});
    void setDecoder(Decoder decoder);
    // Pictures for the screen keep to `pictures`, originals to `downloads`; the program's own
    // limits until set.
    void setLimits(const NetworkTimeouts& limits);

    // The grids' decoded tiles (see DecodedPictureCache); evict() and clear() empty it too.
    DecodedPictureCache& decodedCache() { return m_decoded; }

    bool isCached(const QString& address) const { return m_cache.contains(address); }
    qsizetype cachedBytes() const { return m_cache.totalCost(); }
    qsizetype cacheBudget() const { return m_cache.maxCost(); }

    // Forgets one full address: the next fetch asks the server again, and a request still on its
    // way for it is not cached.
    void evict(const QString& address);
    // Forgets a picture at every quality and without one, after the picture was replaced.
    void evictPicture(const QString& url);
    // Forgets every picture and the token (signing out); the next request reads the session again.
    void clear();

Q_SIGNALS:
    // A token was read where there was none: pictures that found no session may try again.
    void sessionAvailable();

private:
    struct Download {
        std::shared_ptr<OneShot> done;
        Fetched result;
        bool cacheable = true;
    };
    struct TokenRead {
        std::shared_ptr<OneShot> done;
        std::optional<QString> token;
    };

    QCoro::Task<std::optional<QString>> token();
    // The token may go to `address`; says so in the log, once, the first time it may not.
    bool mayCarryToken(const QString& address);
    static QCoro::Task<> readToken(QPointer<AuthorizedImageLoader> self, TokenSource source,
                                   std::shared_ptr<TokenRead> read);
    static QCoro::Task<> download(QPointer<AuthorizedImageLoader> self, QString address,
                                  std::shared_ptr<Download> pending);
    static QCoro::Task<Fetched> request(std::shared_ptr<QNetworkAccessManager> network, QString address,
                                        std::optional<QString> token, RequestLimits limits,
                                        std::shared_ptr<TransferControl> transfer);
    void finishDownload(const QString& address, const std::shared_ptr<Download>& pending);

    std::shared_ptr<QNetworkAccessManager> m_network;
    TokenSource m_tokenSource;
    std::shared_ptr<const ServerOrigins> m_origins;
    bool m_toldOfForeignAddress = false;
    NetworkTimeouts m_limits = NetworkTimeouts::production();
    Decoder m_decoder;
    std::optional<QString> m_token;
    std::shared_ptr<TokenRead> m_tokenRead;
    QCache<QString, QByteArray> m_cache;
    DecodedPictureCache m_decoded;
    QHash<QString, std::shared_ptr<Download>> m_downloads;
    QThreadPool m_decoders;
};
