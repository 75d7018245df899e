#pragma once

#include <QMargins>
#include <QSize>

// The measures of a grid of equal tiles in sections: every tile has `tile`'s size (a width of 0
// or less: one column as wide as the grid), rows wrap at the grid's width, and each section may
// open with a heading.
struct TileGridMetrics {
    QSize tile;
    int columnGap = 0;     // between two tiles of a row
    int rowGap = 0;        // between two rows of a section
    int headingHeight = 0; // a section's heading
    int headingGap = 0;    // from a heading to its first row
    int sectionGap = 0;    // between two sections
    QMargins margins;      // around all sections

    bool operator==(const TileGridMetrics&) const = default;
};
