#include "presentation/common_widgets/tile_grid/tile_picture_requests.h"

#include "core/logging.h"
#include "core/service_registry.h"
#include "presentation/common_widgets/tile_grid/tile_grid_view.h"
#include "presentation/common_widgets/tile_grid/tile_roles.h"
#include "presentation/common_widgets/tile_grid/tile_sections_model.h"

#include <QtMath>
#include <cmath>

namespace {
// Addresses that failed are remembered so that a grid does not ask for them on every scroll;
// beyond this many the oldest knowledge goes (a later look asks again).
constexpr qsizetype kFailedMemory = 4096;
constexpr int kRingTickMs = 40;
constexpr qreal kRingDegreesPerTick = 360.0 * kRingTickMs / 1000.0;
} // namespace

TilePictureRequests::TilePictureRequests(TileGridView* view, Recipe recipe, QObject* parent)
    : QObject(parent), m_view(view), m_recipe(std::move(recipe)) {
    connect(view, &TileGridView::visibleRangeChanged, this, &TilePictureRequests::scheduleRefresh);
    m_ringTick.setInterval(kRingTickMs);
    connect(&m_ringTick, &QTimer::timeout, this, &TilePictureRequests::turnRings);
    scheduleRefresh();
}

TilePictureRequests::~TilePictureRequests() = default;

std::shared_ptr<AuthorizedImageLoader> TilePictureRequests::loader() {
    if (!m_loader) {
        auto& services = ServiceRegistry::instance();
        try {
            if (services.isRegistered<AuthorizedImageLoader>())
                m_loader = services.get<AuthorizedImageLoader>();
        } catch (const std::exception& error) {
            qCWarning(lcApp) << "pictures: no image loader:" << error.what();
        }
    }
    return m_loader;
}

QSize TilePictureRequests::pixels() const {
    const qreal ratio = m_view ? m_view->devicePixelRatioF() : 1.0;
    return QSize(qCeil(m_recipe.box.width() * ratio), qCeil(m_recipe.box.height() * ratio));
}

QString TilePictureRequests::addressOf(const QModelIndex& index) const {
    const QString url = index.data(TileRoles::picture).toString();
    return url.isEmpty() ? QString() : AuthorizedImageLoader::addressOf(url, m_recipe.quality);
}

QString TilePictureRequests::keyOf(const QString& address) const {
    return DecodedPictureCache::keyOf(address, pixels(), m_recipe.fit, m_recipe.finishName);
}

QImage TilePictureRequests::picture(const QModelIndex& index) {
    const QString address = addressOf(index);
    if (address.isEmpty() || !loader())
        return {};
    const QString key = keyOf(address);
    QImage image = m_loader->decodedCache().find(key);
    // Not there and not on its way (never asked for, or pushed out of the cache since): the
    // next round asks for it.
    if (image.isNull() && !m_active.contains(key) && !m_failed.contains(address))
        scheduleRefresh();
    return image;
}

TilePictureRequests::State TilePictureRequests::state(const QModelIndex& index) const {
    const QString address = addressOf(index);
    if (address.isEmpty())
        return State::none;
    if (m_loader && m_loader->decodedCache().contains(keyOf(address)))
        return State::loaded;
    if (m_failed.contains(address) || !m_loader)
        return m_loader ? State::failed : State::none;
    return State::loading;
}

QStringList TilePictureRequests::queuedAddresses() const {
    QStringList addresses;
    for (const Job& job : m_queue)
        addresses << job.address;
    return addresses;
}

QStringList TilePictureRequests::activeAddresses() const {
    return m_active.values();
}

void TilePictureRequests::scheduleRefresh() {
    if (m_refreshScheduled)
        return;
    m_refreshScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_refreshScheduled = false;
            refresh();
        },
        Qt::QueuedConnection);
}

void TilePictureRequests::refresh() {
    if (!m_view || !m_view->tileModel() || !loader())
        return;
    TileSectionsModel* model = m_view->tileModel();
    DecodedPictureCache& cache = m_loader->decodedCache();
    // On screen first, in reading order, then the look-ahead below and above.
    const QList<int> shown = m_view->rowsNear(0);
    QList<int> rows = shown;
    if (m_recipe.lookAhead > 0) {
        const QList<int> near = m_view->rowsNear(m_recipe.lookAhead);
        const int firstShown = shown.isEmpty() ? INT_MAX : shown.first();
        const int lastShown = shown.isEmpty() ? -1 : shown.last();
        for (int row : near)
            if (row > lastShown)
                rows << row;
        for (auto it = near.crbegin(); it != near.crend(); ++it)
            if (*it < firstShown)
                rows << *it;
    }
    QList<Job> queue;
    QSet<QString> wanted;
    for (int row : std::as_const(rows)) {
        const QString address = addressOf(model->index(row));
        if (address.isEmpty() || m_failed.contains(address))
            continue;
        const QString key = keyOf(address);
        if (wanted.contains(key) || cache.contains(key))
            continue;
        wanted.insert(key);
        if (!m_active.contains(key))
            queue.append({address, key});
    }
    // Whatever scrolled away before its turn is no longer asked for.
    m_wanted = std::move(wanted);
    m_queue = std::move(queue);
    pump();
}

void TilePictureRequests::pump() {
    while (m_active.size() < m_recipe.maxInFlight && !m_queue.isEmpty())
        start(m_queue.takeFirst());
}

void TilePictureRequests::start(Job job) {
    m_active.insert(job.key, job.address);
    fetch(QPointer<TilePictureRequests>(this), m_loader, std::move(job));
}

QCoro::Task<> TilePictureRequests::fetch(QPointer<TilePictureRequests> self,
                                         std::shared_ptr<AuthorizedImageLoader> loader, Job job) {
    QCoro::Task<AuthorizedImageLoader::Fetched> fetching = loader->fetch(job.address);
    AuthorizedImageLoader::Fetched fetched = co_await fetching;
    if (!self)
        co_return;
    self->fetched(job, std::move(fetched));
}

void TilePictureRequests::fetched(const Job& job, AuthorizedImageLoader::Fetched fetched) {
    switch (fetched.outcome) {
    case AuthorizedImageLoader::Outcome::noSession:
        m_active.remove(job.key);
        // Waits for a session; nothing is remembered as failed meanwhile.
        if (!m_sessionWait)
            m_sessionWait = connect(m_loader.get(), &AuthorizedImageLoader::sessionAvailable, this, [this] {
                disconnect(std::exchange(m_sessionWait, {}));
                scheduleRefresh();
            });
        return;
    case AuthorizedImageLoader::Outcome::failed:
        finished(job, QImage());
        return;
    case AuthorizedImageLoader::Outcome::loaded:
        break;
    }
    if (!m_wanted.contains(job.key)) {
        // Scrolled away while it came: not decoded now; its bytes wait in the loader's cache.
        m_active.remove(job.key);
        pump();
        return;
    }
    const Job copy = job;
    AuthorizedImageLoader::Finish finish;
    if (m_recipe.finish) {
        const QSize box = pixels();
        const qreal ratio = m_view ? m_view->devicePixelRatioF() : 1.0;
        finish = [shape = m_recipe.finish, box, ratio](QImage image) { return shape(std::move(image), box, ratio); };
    }
    m_loader->decode(
        std::move(fetched.bytes), pixels(), m_recipe.fit, this, [this, copy](QImage image) { finished(copy, image); },
        std::move(finish));
}

void TilePictureRequests::finished(const Job& job, const QImage& image) {
    m_active.remove(job.key);
    if (image.isNull()) {
        if (m_failed.size() >= kFailedMemory)
            m_failed.clear();
        m_failed.insert(job.address);
    } else if (m_loader) {
        m_loader->decodedCache().insert(job.key, image);
    }
    showAddress(job.address);
    pump();
}

void TilePictureRequests::showAddress(const QString& address) {
    if (!m_view || !m_view->tileModel())
        return;
    TileSectionsModel* model = m_view->tileModel();
    QList<int> rows;
    for (int row : m_view->rowsNear(0))
        if (addressOf(model->index(row)) == address)
            rows << row;
    m_view->updateRows(rows);
}

void TilePictureRequests::ringPainted() {
    m_ringPainted = true;
    if (!m_ringTick.isActive())
        m_ringTick.start();
}

void TilePictureRequests::turnRings() {
    if (!std::exchange(m_ringPainted, false) || !m_view || !m_view->tileModel()) {
        m_ringTick.stop();
        return;
    }
    m_ringAngle = std::fmod(m_ringAngle + kRingDegreesPerTick, 360.0);
    TileSectionsModel* model = m_view->tileModel();
    QList<int> loading;
    for (int row : m_view->visibleRows())
        if (state(model->index(row)) == State::loading)
            loading << row;
    m_view->updateRows(loading);
}
