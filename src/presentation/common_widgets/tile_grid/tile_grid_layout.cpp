#include "presentation/common_widgets/tile_grid/tile_grid_layout.h"

#include <algorithm>

namespace {
// Division rounding towards minus infinity: rows above the first have negative numbers.
int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
} // namespace

void TileGridLayout::setMetrics(const TileGridMetrics& metrics) {
    if (metrics == m_metrics)
        return;
    m_metrics = metrics;
    recompute();
}

void TileGridLayout::setWidth(int width) {
    if (width == m_width)
        return;
    m_width = width;
    recompute();
}

void TileGridLayout::setHeaderHeight(int height) {
    if (height == m_headerHeight)
        return;
    m_headerHeight = height;
    recompute();
}

void TileGridLayout::setFooterHeight(int height) {
    if (height == m_footerHeight)
        return;
    m_footerHeight = height;
    recompute();
}

void TileGridLayout::setSections(QList<Section> sections) {
    m_sections = std::move(sections);
    recompute();
}

QSize TileGridLayout::tileSize() const {
    if (m_metrics.tile.width() > 0)
        return m_metrics.tile;
    const int inner = m_width - m_metrics.margins.left() - m_metrics.margins.right();
    return QSize(std::max(1, inner), m_metrics.tile.height());
}

void TileGridLayout::recompute() {
    const int inner = m_width - m_metrics.margins.left() - m_metrics.margins.right();
    const int step = tileSize().width() + m_metrics.columnGap;
    m_columns = m_metrics.tile.width() > 0 && step > 0 ? std::max(1, (inner + m_metrics.columnGap) / step) : 1;

    m_tops.resize(m_sections.size());
    int y = m_metrics.margins.top() + m_headerHeight;
    bool anyAbove = false;
    for (qsizetype s = 0; s < m_sections.size(); ++s) {
        const int height = sectionHeight(int(s));
        if (height > 0 && anyAbove)
            y += m_metrics.sectionGap;
        m_tops[s] = y;
        y += height;
        anyAbove = anyAbove || height > 0;
    }
    m_sectionsBottom = y;
}

int TileGridLayout::rowsOf(int section) const {
    const int count = m_sections.at(section).tileCount;
    return count <= 0 ? 0 : (count + m_columns - 1) / m_columns;
}

int TileGridLayout::sectionHeight(int section) const {
    const Section& part = m_sections.at(section);
    const int rows = rowsOf(section);
    const int tiles = rows == 0 ? 0 : rows * tileSize().height() + (rows - 1) * m_metrics.rowGap;
    if (!part.hasHeading)
        return tiles;
    return m_metrics.headingHeight + (rows > 0 ? m_metrics.headingGap : 0) + tiles;
}

int TileGridLayout::tilesTop(int section) const {
    const Section& part = m_sections.at(section);
    return m_tops.at(section) + (part.hasHeading ? m_metrics.headingHeight + m_metrics.headingGap : 0);
}

int TileGridLayout::footerTop() const {
    return m_sectionsBottom;
}

int TileGridLayout::contentHeight() const {
    return m_sectionsBottom + m_footerHeight + m_metrics.margins.bottom();
}

QRect TileGridLayout::headingRect(int section) const {
    if (section < 0 || section >= m_sections.size() || !m_sections.at(section).hasHeading)
        return {};
    const int inner = m_width - m_metrics.margins.left() - m_metrics.margins.right();
    return QRect(m_metrics.margins.left(), m_tops.at(section), std::max(0, inner), m_metrics.headingHeight);
}

QRect TileGridLayout::tileRect(int section, int tile) const {
    if (section < 0 || section >= m_sections.size() || tile < 0 || tile >= m_sections.at(section).tileCount)
        return {};
    const QSize size = tileSize();
    const int column = tile % m_columns;
    const int row = tile / m_columns;
    return QRect(m_metrics.margins.left() + column * (size.width() + m_metrics.columnGap),
                 tilesTop(section) + row * (size.height() + m_metrics.rowGap), size.width(), size.height());
}

QRect TileGridLayout::rectOf(Place place) const {
    return place.isHeading() ? headingRect(place.section) : tileRect(place.section, place.tile);
}

int TileGridLayout::sectionIndexAt(int y) const {
    // The last section that starts at or above y.
    const auto after = std::upper_bound(m_tops.cbegin(), m_tops.cend(), y);
    return int(after - m_tops.cbegin()) - 1;
}

QList<TileGridLayout::Span> TileGridLayout::spansIn(int top, int bottom) const {
    QList<Span> spans;
    if (m_sections.isEmpty() || bottom <= top)
        return spans;
    const QSize size = tileSize();
    const int rowStep = size.height() + m_metrics.rowGap;
    for (int s = std::max(0, sectionIndexAt(top)); s < m_sections.size(); ++s) {
        const int sectionTop = m_tops.at(s);
        if (sectionTop >= bottom)
            break;
        if (sectionTop + sectionHeight(s) <= top)
            continue;
        Span span;
        span.section = s;
        const QRect heading = headingRect(s);
        span.heading = heading.isValid() && heading.bottom() >= top && heading.top() < bottom;
        const int rows = rowsOf(s);
        const int firstTop = tilesTop(s);
        if (rows > 0 && rowStep > 0) {
            // Rows whose band [rowTop, rowTop + height) meets [top, bottom).
            const int firstRow = std::max(0, floorDiv(top - firstTop - size.height(), rowStep) + 1);
            const int lastRow = std::min(rows - 1, floorDiv(bottom - 1 - firstTop, rowStep));
            if (lastRow >= firstRow) {
                span.firstTile = firstRow * m_columns;
                span.lastTile = std::min(m_sections.at(s).tileCount - 1, (lastRow + 1) * m_columns - 1);
            }
        }
        if (span.heading || span.lastTile >= span.firstTile)
            spans.append(span);
    }
    return spans;
}

std::optional<TileGridLayout::Place> TileGridLayout::placeAt(QPoint point) const {
    const int s = sectionIndexAt(point.y());
    if (s < 0 || s >= m_sections.size())
        return std::nullopt;
    if (headingRect(s).contains(point))
        return Place{s, -1};
    const QSize size = tileSize();
    const int x = point.x() - m_metrics.margins.left();
    const int y = point.y() - tilesTop(s);
    if (x < 0 || y < 0)
        return std::nullopt;
    const int column = x / (size.width() + m_metrics.columnGap);
    const int row = y / (size.height() + m_metrics.rowGap);
    if (column >= m_columns || x - column * (size.width() + m_metrics.columnGap) >= size.width() ||
        y - row * (size.height() + m_metrics.rowGap) >= size.height())
        return std::nullopt;
    const int tile = row * m_columns + column;
    if (tile >= m_sections.at(s).tileCount)
        return std::nullopt;
    return Place{s, tile};
}

std::optional<TileGridLayout::Place> TileGridLayout::firstTile() const {
    for (int s = 0; s < m_sections.size(); ++s)
        if (m_sections.at(s).tileCount > 0)
            return Place{s, 0};
    return std::nullopt;
}

std::optional<TileGridLayout::Place> TileGridLayout::lastTile() const {
    for (int s = int(m_sections.size()) - 1; s >= 0; --s)
        if (m_sections.at(s).tileCount > 0)
            return Place{s, m_sections.at(s).tileCount - 1};
    return std::nullopt;
}

std::optional<TileGridLayout::Place> TileGridLayout::step(Place from, int delta) const {
    Place at = from;
    at.tile += delta;
    while (at.section >= 0 && at.section < m_sections.size()) {
        const int count = m_sections.at(at.section).tileCount;
        if (at.tile >= 0 && at.tile < count)
            return at;
        if (at.tile < 0) {
            if (--at.section < 0)
                break;
            at.tile = m_sections.at(at.section).tileCount - 1;
        } else {
            if (++at.section >= m_sections.size())
                break;
            at.tile = 0;
        }
    }
    return std::nullopt;
}

std::optional<TileGridLayout::Place> TileGridLayout::vertical(Place from, int direction) const {
    const int column = from.tile % m_columns;
    const int row = from.tile / m_columns;
    int section = from.section;
    int targetRow = row + direction;
    while (targetRow < 0 || targetRow >= rowsOf(section)) {
        section += direction;
        if (section < 0 || section >= m_sections.size())
            return std::nullopt;
        const int rows = rowsOf(section);
        if (rows == 0)
            continue;
        targetRow = direction < 0 ? rows - 1 : 0;
    }
    // Every row starts in the first column, so the nearest in x is the same column or the
    // row's last tile.
    const int count = m_sections.at(section).tileCount;
    return Place{section, std::min(targetRow * m_columns + column, count - 1)};
}

std::optional<TileGridLayout::Place> TileGridLayout::target(Place from, Move move, int pageHeight) const {
    if (from.section < 0 || from.section >= m_sections.size() || from.tile < 0 ||
        from.tile >= m_sections.at(from.section).tileCount)
        return std::nullopt;
    std::optional<Place> next;
    switch (move) {
    case Move::left:
        next = step(from, -1);
        break;
    case Move::right:
        next = step(from, +1);
        break;
    case Move::up:
        next = vertical(from, -1);
        break;
    case Move::down:
        next = vertical(from, +1);
        break;
    case Move::home:
        next = firstTile();
        break;
    case Move::end:
        next = lastTile();
        break;
    case Move::pageUp:
    case Move::pageDown: {
        const int rowStep = tileSize().height() + m_metrics.rowGap;
        const int rows = std::max(1, rowStep > 0 ? pageHeight / rowStep : 1);
        const int direction = move == Move::pageUp ? -1 : +1;
        Place at = from;
        for (int i = 0; i < rows; ++i) {
            const std::optional<Place> further = vertical(at, direction);
            if (!further)
                break;
            at = *further;
        }
        next = at;
        break;
    }
    }
    if (next && *next == from)
        return std::nullopt;
    return next;
}
