#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QSvgRenderer;

// Grids paint the same few icons hundreds of times: each resource is parsed once, and each
// rendering (picture, tint, size, pixel ratio) is kept, least recently used dropped first
// once the byte budget is spent. Used from the GUI thread only.
class SvgRenderCache {
public:
    struct Counters {
        int parsed = 0;   // resources read and parsed
        int rendered = 0; // images drawn from a parsed resource
    };

    static SvgRenderCache& instance();

    // The parsed resource; an invalid renderer when it cannot be read.
    std::shared_ptr<QSvgRenderer> renderer(const QString& resource);
    // The image kept under `key`, else what `render` makes (then kept).
    QImage image(const QString& key, const std::function<QImage()>& render);

    void setBudgetBytes(qint64 bytes);
    Counters counters() const { return m_counters; }
    void clear();

private:
    SvgRenderCache();

    QHash<QString, std::shared_ptr<QSvgRenderer>> m_renderers;
    // Costs are in KiB so that large budgets fit QCache's int.
    QCache<QString, QImage> m_images;
    Counters m_counters;
};
