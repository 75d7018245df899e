#pragma once

#include "presentation/constants/app_constants/svg_picture.h"
#include "presentation/views/annotation/paint_mode.h"

#include <QList>
#include <QString>

namespace annotation {

// One entry of the mode menu. The labels are the editor's own fixed texts, not translated.
struct ModeData {
    SvgPicture icon;
    PaintMode mode;
    QString label;

    // The five drawing modes in menu order: Drawing, Rectangle, Circle, Arrow, Text.
    static QList<ModeData> paintModes();
    // The select tool, offered after them as a sixth entry.
    static ModeData selectMode();
    // The entry of any mode (select included).
    static ModeData of(PaintMode mode);
};

} // namespace annotation
