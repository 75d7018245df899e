#pragma once

#include <QColor>
#include <QFont>

// A text style: a font and a colour. All shared styles are black, semi-bold, in the regular family.
struct TextStyle {
    QFont font;
    QColor color = Qt::black;

    TextStyle withColor(const QColor& c) const { return {font, c}; }
    TextStyle withWeight(QFont::Weight weight) const {
        TextStyle copy = *this;
        copy.font.setWeight(weight);
        return copy;
    }
    TextStyle withSize(qreal pixelSize) const {
        TextStyle copy = *this;
        copy.font.setPixelSize(qRound(pixelSize));
        return copy;
    }
    TextStyle bold() const;
};

class TextStyles {
public:
    static const TextStyle& avenir11();
    static const TextStyle& avenir12();
    static const TextStyle& avenir14();
    static const TextStyle& avenir16();
    static const TextStyle& avenir20();
    static const TextStyle& avenir24();
    static const TextStyle& avenir30();
    static const TextStyle& avenir40();

    // Applies a style to a widget's font and text colour.
    static void apply(class QWidget* widget, const TextStyle& style);
};
