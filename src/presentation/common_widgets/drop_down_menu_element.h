#pragma once

#include "presentation/constants/app_constants/svg_picture.h"

#include <QString>
#include <functional>
#include <optional>

// One entry of a DropDownMenuWidget: its title, what choosing it does, and an optional
// picture in front of the title.
struct DropDownMenuElement {
    QString title{};
    std::function<void()> action{};
    std::optional<SvgPicture> icon{};
};
