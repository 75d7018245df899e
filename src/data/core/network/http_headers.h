#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <optional>

// Request or reply headers in the order they were set. Names compare case-insensitively,
// as HTTP wants; setting a name again replaces its value in place.
class HttpHeaders {
public:
    using Entry = QPair<QByteArray, QByteArray>;

    HttpHeaders() = default;
    explicit HttpHeaders(QList<Entry> entries);

    void set(const QByteArray& name, const QByteArray& value);
    void remove(const QByteArray& name);
    bool contains(const QByteArray& name) const;
    std::optional<QByteArray> value(const QByteArray& name) const;

    const QList<Entry>& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    bool operator==(const HttpHeaders&) const = default;

private:
    qsizetype indexOf(const QByteArray& name) const;

    QList<Entry> m_entries;
};
