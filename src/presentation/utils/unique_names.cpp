#include "presentation/utils/unique_names.h"

QString UniqueNames::take(const QString& name) {
    QString candidate = name;
    for (int number = 2; isTaken(candidate); ++number)
        candidate = numbered(name, number);
    m_taken.insert(candidate.toCaseFolded());
    return candidate;
}

bool UniqueNames::isTaken(const QString& name) const {
    return m_taken.contains(name.toCaseFolded());
}

QString UniqueNames::numbered(const QString& name, int number) {
    const QString mark = QStringLiteral(" (%1)").arg(number);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return name + mark;
    return name.left(dot) + mark + name.mid(dot);
}
