/*
 * Pairs each mode with its icon and fixed label for the mode menu, and finds the entry that
 * belongs to a given mode.
 */
#include "presentation/views/annotation/mode_data.h"

#include "presentation/constants/app_constants/app_svg.h"

namespace annotation {

QList<ModeData> ModeData::paintModes() {
    return {
        {AppSvg::pencil(), PaintMode::freeStyle, QStringLiteral("Drawing")},
        {AppSvg::square(), PaintMode::rect, QStringLiteral("Rectangle")},
        {AppSvg::circle(), PaintMode::circle, QStringLiteral("Circle")},
        {AppSvg::line(), PaintMode::arrow, QStringLiteral("Arrow")},
        {AppSvg::addText(), PaintMode::text, QStringLiteral("Text")},
    };
}

ModeData ModeData::selectMode() {
    return {AppSvg::selectShape(), PaintMode::select, QStringLiteral("Select")};
}

ModeData ModeData::of(PaintMode mode) {
    for (const ModeData& entry : paintModes()) {
        if (entry.mode == mode)
            return entry;
    }
    // paintModes leaves select out, so the loop runs to its end for that mode and the select entry
    // is returned here.
    return selectMode();
}

} // namespace annotation
