#pragma once

#include <QColor>

// The colours that carry a meaning across screens: the five greys, the accent, the picture
// states and the role colours. A colour that belongs to one control alone stays with it.
// Constant-initialised, so other constants may be made from them at any time.
namespace AppColors {

constexpr QColor fromArgb(QRgb argb) {
    return QColor(qRed(argb), qGreen(argb), qBlue(argb), qAlpha(argb));
}

// Secondary texts, icons and focus outlines.
inline constexpr QColor darkGrey = fromArgb(0xFF656565);
// Disabled and faint texts, calendar ranges, frames that recede.
inline constexpr QColor midGrey = fromArgb(0xFFA3A3A3);
// Hints, input borders, unmarked switches and tracks.
inline constexpr QColor lightGrey = fromArgb(0xFFC6C6C6);
// Fields, tiles behind pictures, buttons.
inline constexpr QColor paleGrey = fromArgb(0xFFE3E3E3);
// The light ground of the sidebar, pills, panels and unselected sections.
inline constexpr QColor groundGrey = fromArgb(0xFFF6F6F6);

// The yellow of progress, the reports section and the searched text.
inline constexpr QColor accentYellow = fromArgb(0xFFF4BB16);
// The yellow of the sign-in page, its buttons and the selection highlight of Qt's own controls.
inline constexpr QColor brandYellow = fromArgb(0xFFF3C644);

// A broken picture or bundle, and a failure's text.
inline constexpr QColor brokenRed = fromArgb(0xFFFF0000);
// A solved picture or bundle, and a marked selection.
inline constexpr QColor solvedGreen = fromArgb(0xFF49C111);

// The rings and badges of the roles.
inline constexpr QColor superAdminGold = fromArgb(0xFFFFDB7D);
inline constexpr QColor adminBlack = fromArgb(0xFF000000);
inline constexpr QColor userGrey = darkGrey;

// `colour` with the opacity `alpha` (0..255).
inline QColor withAlpha(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

} // namespace AppColors
