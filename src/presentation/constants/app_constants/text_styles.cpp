#include "presentation/constants/app_constants/text_styles.h"

#include "presentation/constants/app_constants/app_fonts.h"

#include <QPalette>
#include <QWidget>

namespace {
TextStyle makeStyle(int size) {
    QFont font(AppFonts::family().regular);
    font.setPixelSize(size);
    font.setWeight(QFont::DemiBold);
    return TextStyle{font, Qt::black};
}
} // namespace

TextStyle TextStyle::bold() const {
    TextStyle copy = *this;
    copy.font.setFamily(AppFonts::family().bold);
    copy.font.setWeight(QFont::Bold);
    return copy;
}

#define ZELMO_TEXT_STYLE(name, size)                                                                              \
    const TextStyle& TextStyles::name() {                                                                         \
        static const TextStyle style = makeStyle(size);                                                           \
        return style;                                                                                             \
    }
ZELMO_TEXT_STYLE(avenir11, 11)
ZELMO_TEXT_STYLE(avenir12, 12)
ZELMO_TEXT_STYLE(avenir14, 14)
ZELMO_TEXT_STYLE(avenir16, 16)
ZELMO_TEXT_STYLE(avenir20, 20)
ZELMO_TEXT_STYLE(avenir24, 24)
ZELMO_TEXT_STYLE(avenir30, 30)
ZELMO_TEXT_STYLE(avenir40, 40)
#undef ZELMO_TEXT_STYLE

void TextStyles::apply(QWidget* widget, const TextStyle& style) {
    widget->setFont(style.font);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, style.color);
    palette.setColor(QPalette::Text, style.color);
    palette.setColor(QPalette::ButtonText, style.color);
    widget->setPalette(palette);
}
