#pragma once

#include "models/modules/bundle/picture_entity.h"
#include "presentation/views/bundles/bundle_tag_widget.h"

#include <QList>

// A state tag over a picture tile: which one and how far from the tile's left edge it sits.
// Picture tags unfold to the right; the archive tag restores the picture.
struct PictureTag {
    enum class Kind { broken, solved, archived };

    static constexpr int top = 10;
    static constexpr int nearLeft = 10;
    // Room for a state tag to its left.
    static constexpr int farLeft = 50;

    Kind kind = Kind::broken;
    int left = nearLeft;

    bool operator==(const PictureTag&) const = default;

    // A picture without a name gets no archive tag: its restore could not name it.
    static QList<PictureTag> of(const PictureEntity& picture);

    BundleTagWidget::Look look() const;
};
