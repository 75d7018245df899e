#pragma once

#include "presentation/constants/app_constants/svg_picture.h"

#include <QColor>
#include <functional>
#include <optional>

// What a RoundIconWidget shows: its picture, what pressing it does (nothing when absent)
// and its background (white when absent).
struct IconButtonViewModel {
    SvgPicture icon{};
    std::function<void()> onTap{};
    std::optional<QColor> color{};
};
