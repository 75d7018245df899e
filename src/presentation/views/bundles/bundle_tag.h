#pragma once

#include "models/modules/bundle/bundle_entity.h"
#include "presentation/constants/app_constants/svg_picture.h"

#include <QColor>
#include <QList>
#include <QString>

// A state tag over a folder tile: which one and how far from the tile's right edge it sits.
struct BundleTag {
    enum class Kind { solved, broken, deleted };

    static constexpr int top = 10;
    static constexpr int nearRight = 10;
    // Room for one tag to the right of it, so that two tags never overlap.
    static constexpr int farRight = 50;
    static constexpr int diameter = 30;

    Kind kind = Kind::solved;
    int right = nearRight;

    bool operator==(const BundleTag&) const = default;

    // The tags of `bundle`: green when its broken pictures are solved, red when they are not,
    // and, for a supervisor, grey when pictures were moved to its archive.
    static QList<BundleTag> of(const BundleEntity& bundle, bool isSuperAdmin);

    QString textKey() const;
    QColor color() const;
    SvgPicture icon() const;
};
