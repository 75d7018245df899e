#pragma once

#include "models/common/image_quality.h"
#include "presentation/common_widgets/authorized_image_loader.h"
#include "presentation/common_widgets/image_fit.h"

#include <QHash>
#include <QImage>
#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <functional>
#include <memory>

class TileGridView;

// Fetches the pictures of a TileGridView's tiles (TileRoles::picture) for the rows on screen and
// a little beyond, nearest first, a few at a time; a row that scrolls away before its turn is
// taken off the queue. Each picture is decoded off the GUI thread at the tile's box in device
// pixels, finished there (cut, rounded) and kept in the loader's DecodedPictureCache, where the
// delegate finds it: no tile holds bytes or pictures of its own, so a tile far away holds none.
class TilePictureRequests : public QObject {
    Q_OBJECT
public:
    // On the worker after decoding: the picture as it is kept, given the box in device pixels and
    // the device pixel ratio the grid is shown at.
    using Finish = std::function<QImage(QImage decoded, QSize pixels, qreal ratio)>;

    struct Recipe {
        ImageQuality quality = ImageQuality::medium;
        QSize box;                           // the picture's place on a tile, logical pixels
        ImageFit fit = ImageFit::cover;
        QString finishName;                  // names `finish` in the cache's key
        Finish finish;                       // none: kept as decoded
        int lookAhead = 0;                   // pixels beyond the viewport, above and below
        int maxInFlight = 6;
    };
    enum class State { none, loading, loaded, failed };

    TilePictureRequests(TileGridView* view, Recipe recipe, QObject* parent = nullptr);
    ~TilePictureRequests() override;

    const Recipe& recipe() const { return m_recipe; }
    // What the tile of `index` shows: its picture when decoded, else whether it is on its way or
    // could not be had.
    QImage picture(const QModelIndex& index);
    State state(const QModelIndex& index) const;

    // The addresses waiting their turn and those being fetched or decoded.
    QStringList queuedAddresses() const;
    QStringList activeAddresses() const;
    // Asks for what the view shows now (also done whenever the view's rows on screen change).
    void refresh();

    // The turn of the rings of pictures on their way, in degrees. A delegate that painted one
    // says so, and the rings on screen turn for as long as any is painted.
    qreal ringAngle() const { return m_ringAngle; }
    void ringPainted();

private:
    struct Job {
        QString address;
        QString key;
    };

    std::shared_ptr<AuthorizedImageLoader> loader();
    QString addressOf(const QModelIndex& index) const;
    QString keyOf(const QString& address) const;
    QSize pixels() const;
    void scheduleRefresh();
    void pump();
    void start(Job job);
    static QCoro::Task<> fetch(QPointer<TilePictureRequests> self, std::shared_ptr<AuthorizedImageLoader> loader,
                               Job job);
    void fetched(const Job& job, AuthorizedImageLoader::Fetched fetched);
    void finished(const Job& job, const QImage& image);
    void showAddress(const QString& address);
    void turnRings();

    QPointer<TileGridView> m_view;
    Recipe m_recipe;
    std::shared_ptr<AuthorizedImageLoader> m_loader;
    QList<Job> m_queue;
    QHash<QString, QString> m_active; // key → address
    QSet<QString> m_wanted;           // keys on or near the screen
    QSet<QString> m_failed;           // addresses that could not be had
    QMetaObject::Connection m_sessionWait;
    bool m_refreshScheduled = false;
    QTimer m_ringTick;
    qreal m_ringAngle = 0;
    bool m_ringPainted = false;
};
