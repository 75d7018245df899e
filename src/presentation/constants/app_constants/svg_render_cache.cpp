#include "presentation/constants/app_constants/svg_render_cache.h"

#include <QSvgRenderer>

namespace {
constexpr qint64 kDefaultBudgetBytes = 24 * 1024 * 1024;

int costOf(const QImage& image) {
    return int(std::max<qint64>(1, image.sizeInBytes() / 1024));
}
} // namespace

SvgRenderCache& SvgRenderCache::instance() {
    static SvgRenderCache cache;
    return cache;
}

SvgRenderCache::SvgRenderCache() {
    setBudgetBytes(kDefaultBudgetBytes);
}

std::shared_ptr<QSvgRenderer> SvgRenderCache::renderer(const QString& resource) {
    auto found = m_renderers.constFind(resource);
    if (found != m_renderers.cend())
        return found.value();
    auto parsed = std::make_shared<QSvgRenderer>(resource);
    ++m_counters.parsed;
    m_renderers.insert(resource, parsed);
    return parsed;
}

QImage SvgRenderCache::image(const QString& key, const std::function<QImage()>& render) {
    if (const QImage* kept = m_images.object(key))
        return *kept;
    QImage made = render();
    ++m_counters.rendered;
    const int cost = costOf(made);
    if (cost <= m_images.maxCost())
        m_images.insert(key, new QImage(made), cost);
    return made;
}

void SvgRenderCache::setBudgetBytes(qint64 bytes) {
    m_images.setMaxCost(int(std::clamp<qint64>(bytes / 1024, 1, std::numeric_limits<int>::max())));
}

void SvgRenderCache::clear() {
    m_images.clear();
    m_renderers.clear();
    m_counters = {};
}
