#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <type_traits>

// Pieces of the records' text forms: "null" for an absent value, lists in brackets.
namespace RecordText {
inline QString of(const QString& text) { return text; }
inline QString of(qint64 number) { return QString::number(number); }
inline QString of(int number) { return QString::number(number); }
inline QString of(bool flag) { return flag ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString of(const QDateTime& time) { return time.toString(Qt::ISODateWithMs); }

template <typename T> QString of(const std::optional<T>& value) {
    return value ? of(*value) : QStringLiteral("null");
}

template <typename T> QString ofList(const QList<T>& items) {
    QStringList texts;
    texts.reserve(items.size());
    for (const T& item : items) {
        if constexpr (std::is_same_v<T, QString>)
            texts << item;
        else
            texts << item.toString();
    }
    return QLatin1Char('[') + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Hashes of the fields in order; an absent value differs from every value and lists count
// element by element, order significant.
template <typename T> size_t hashField(size_t seed, const T& value) { return qHashMulti(seed, value); }
template <typename T> size_t hashField(size_t seed, const std::optional<T>& value) {
    return value ? qHashMulti(seed, true, *value) : qHash(false, seed);
}
template <typename T> size_t hashField(size_t seed, const QList<T>& items) {
    return qHashRange(items.begin(), items.end(), seed);
}
template <typename... Fields> size_t hashFields(size_t seed, const Fields&... fields) {
    ((seed = hashField(seed, fields)), ...);
    return seed;
}
} // namespace RecordText
