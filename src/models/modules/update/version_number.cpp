#include "models/modules/update/version_number.h"

#include <algorithm>

namespace {
bool isAsciiDigits(const QString& part) {
    return !part.isEmpty() && std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString withoutLeadingZeros(const QString& digits) {
    qsizetype first = 0;
    while (first + 1 < digits.size() && digits.at(first) == u'0')
        ++first;
    return digits.mid(first);
}

// Two digit strings without leading zeros: the longer is larger, equal lengths compare as text.
std::strong_ordering compareNumbers(const QString& a, const QString& b) {
    if (a.size() != b.size())
        return a.size() <=> b.size();
    const int text = QString::compare(a, b);
    return text < 0 ? std::strong_ordering::less
                    : (text > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}
} // namespace

std::optional<VersionNumber> VersionNumber::parse(const QString& text) {
    if (text.isEmpty() || text.size() > maximumLength)
        return std::nullopt;
    const QStringList parts = text.split(u'.');
    QStringList numbers;
    numbers.reserve(parts.size());
    for (const QString& part : parts) {
        if (!isAsciiDigits(part))
            return std::nullopt;
        numbers << withoutLeadingZeros(part);
    }
    return VersionNumber(text, std::move(numbers));
}

std::strong_ordering VersionNumber::operator<=>(const VersionNumber& other) const {
    const qsizetype length = std::max(m_numbers.size(), other.m_numbers.size());
    const QString zero = QStringLiteral("0");
    for (qsizetype i = 0; i < length; ++i) {
        const QString& mine = i < m_numbers.size() ? m_numbers.at(i) : zero;
        const QString& theirs = i < other.m_numbers.size() ? other.m_numbers.at(i) : zero;
        if (const auto order = compareNumbers(mine, theirs); order != 0)
            return order;
    }
    return std::strong_ordering::equal;
}
