#pragma once

#include "presentation/common_widgets/tile_grid/tile_grid_metrics.h"

#include <QList>
#include <QRect>
#include <optional>

// Where every heading and tile of a sectioned grid of equal tiles goes, worked out from the
// counts alone: a tile's place is arithmetic on its section's top, so nothing is kept per tile
// and a change costs the number of sections, never the number of tiles. Above the sections may
// stand a header block and below them a footer block (what the grid says when it has nothing).
//
// Keyboard moves follow reading order: left and right step through the tiles across sections;
// up and down go to the nearest row above or below (also across a heading), onto the tile
// nearest in x; a page moves by as many rows as fit into the page's height.
class TileGridLayout {
public:
    struct Section {
        bool hasHeading = false;
        int tileCount = 0;
        bool operator==(const Section&) const = default;
    };
    // A tile of a section, or its heading (tile -1).
    struct Place {
        int section = -1;
        int tile = -1;
        bool isHeading() const { return tile < 0; }
        bool operator==(const Place&) const = default;
    };
    // The headings and tiles of one section that meet a band of the content.
    struct Span {
        int section = 0;
        bool heading = false;
        int firstTile = 0;
        int lastTile = -1; // none when below firstTile
    };
    enum class Move { left, right, up, down, pageUp, pageDown, home, end };

    void setMetrics(const TileGridMetrics& metrics);
    const TileGridMetrics& metrics() const { return m_metrics; }
    // The grid's width (the viewport's); the tiles wrap inside it less the side margins.
    void setWidth(int width);
    int width() const { return m_width; }
    void setHeaderHeight(int height);
    void setFooterHeight(int height);
    void setSections(QList<Section> sections);
    const QList<Section>& sections() const { return m_sections; }

    int columns() const { return m_columns; }
    QSize tileSize() const;
    int contentHeight() const;
    // The header block's top is the top margin; the footer block starts here.
    int headerTop() const { return m_metrics.margins.top(); }
    int footerTop() const;

    QRect headingRect(int section) const;
    QRect tileRect(int section, int tile) const;
    QRect rectOf(Place place) const;
    // Every part that meets [top, bottom), sections in order.
    QList<Span> spansIn(int top, int bottom) const;
    std::optional<Place> placeAt(QPoint point) const;
    // Where `move` goes from `from` (a tile), or nothing at an edge. `pageHeight` sets how far a
    // page goes.
    std::optional<Place> target(Place from, Move move, int pageHeight = 0) const;
    // The first and last tile of the grid, if any.
    std::optional<Place> firstTile() const;
    std::optional<Place> lastTile() const;

private:
    void recompute();
    int rowsOf(int section) const;
    int tilesTop(int section) const;
    int sectionHeight(int section) const;
    int sectionIndexAt(int y) const;
    std::optional<Place> step(Place from, int delta) const;
    std::optional<Place> vertical(Place from, int direction) const;

    TileGridMetrics m_metrics;
    int m_width = 0;
    int m_headerHeight = 0;
    int m_footerHeight = 0;
    int m_columns = 1;
    QList<Section> m_sections;
    QList<int> m_tops; // per section, its top
    int m_sectionsBottom = 0;
};
