#pragma once

#include <QDebug>
#include <QString>

// A piece of a text shown with search matches highlighted: plain, or bold (weight 700).
struct TextPiece {
    QString text;
    bool bold = false;

    bool operator==(const TextPiece&) const = default;
};

inline QDebug operator<<(QDebug debug, const TextPiece& piece) {
    QDebugStateSaver saver(debug);
    debug.nospace() << "TextPiece(" << piece.text << ", " << (piece.bold ? "bold" : "plain") << ')';
    return debug;
}
