#include "data/modules/bundle/remote/local_file_name.h"

#include <QRegularExpression>

namespace {
constexpr qsizetype maxUtf8Bytes = 200;

bool isForbidden(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("<>:\"/\\|?*").contains(c);
}

bool isDeviceName(const QString& name) {
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9])(\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return device.match(name).hasMatch();
}
} // namespace

QString LocalFileName::of(const QString& name) {
    QString safe = name;
    for (QChar& c : safe)
        if (isForbidden(c))
            c = QLatin1Char('_');
    for (qsizetype i = safe.size() - 1; i >= 0 && (safe[i] == QLatin1Char('.') || safe[i] == QLatin1Char(' '));
         --i)
        safe[i] = QLatin1Char('_');
    if (safe.isEmpty())
        return QStringLiteral("_");
    if (isDeviceName(safe))
        safe.prepend(QLatin1Char('_'));
    while (safe.toUtf8().size() > maxUtf8Bytes) {
        safe.chop(1);
        if (!safe.isEmpty() && safe.back().isHighSurrogate())
            safe.chop(1);
    }
    return safe;
}
