#include "presentation/utils/safe_file_name.h"

#include <QRegularExpression>
#include <QUrl>

namespace {
const QString fallbackName = QStringLiteral("picture");
// An extension this long is kept whole when a name is shortened; a longer "extension" is just
// part of the stem.
constexpr qsizetype maxKeptSuffix = 16;

bool isForbidden(char32_t c) {
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f))
        return true;
    // Text-direction controls let "gpj.exe" read as "exe.jpg".
    if ((c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) || c == 0x200e || c == 0x200f)
        return true;
    switch (c) {
    case '/':
    case '\\':
    case ':':
    case '<':
    case '>':
    case '"':
    case '|':
    case '?':
    case '*':
        return true;
    default:
        return false;
    }
}

// Windows reserves these whatever follows the first dot, and ignores spaces before it.
bool isDeviceName(const QString& name) {
    static const QRegularExpression device(
        QStringLiteral("^(CON|PRN|AUX|NUL|CONIN\\$|CONOUT\\$|COM[0-9\\x{00B9}\\x{00B2}\\x{00B3}]|"
                       "LPT[0-9\\x{00B9}\\x{00B2}\\x{00B3}]) *(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    return device.match(name).hasMatch();
}

// A leading dot hides a file on Linux and macOS: a saved bundle or picture must not vanish
// from the folder it was saved into.
void dropLeadingDots(QString& name) {
    qsizetype dots = 0;
    while (dots < name.size() && name[dots] == QLatin1Char('.'))
        ++dots;
    name.remove(0, dots);
}

void dropTrailingDotsAndSpaces(QString& name) {
    while (!name.isEmpty() && (name.back() == QLatin1Char('.') || name.back() == QLatin1Char(' ')))
        name.chop(1);
}

// Cuts whole code points off the end until the text fits into `bytes` UTF-8 bytes.
QString fitted(QString text, qsizetype bytes) {
    while (!text.isEmpty() && text.toUtf8().size() > bytes) {
        text.chop(1);
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

QString shortened(const QString& name) {
    if (name.toUtf8().size() <= SafeFileName::maxUtf8Bytes)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot > 0 ? name.mid(dot) : QString();
    if (suffix.isEmpty() || suffix.size() > maxKeptSuffix)
        return fitted(name, SafeFileName::maxUtf8Bytes);
    return fitted(name.left(dot), SafeFileName::maxUtf8Bytes - suffix.toUtf8().size()) + suffix;
}
} // namespace

QString SafeFileName::of(const QString& name) {
    QString safe;
    safe.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            safe.append(c).append(name[i + 1]);
            ++i;
        } else if (c.isSurrogate() || isForbidden(c.unicode())) {
            safe.append(QLatin1Char('_')); // a lone surrogate has no UTF-8 form
        } else {
            safe.append(c);
        }
    }
    dropLeadingDots(safe);
    dropTrailingDotsAndSpaces(safe);
    if (isDeviceName(safe))
        safe.prepend(QLatin1Char('_'));
    safe = shortened(safe);
    // Shortening may uncover a dot or a space at the end.
    dropTrailingDotsAndSpaces(safe);
    if (safe.isEmpty())
        return fallbackName;
    return safe;
}

QString SafeFileName::fromAddress(const QString& url) {
    // The encoded path: "%2F" is still text there and cannot split the last segment.
    const QString path = QUrl(url).path(QUrl::FullyEncoded);
    const QString segment = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return of(QUrl::fromPercentEncoding(segment.toUtf8()));
}
