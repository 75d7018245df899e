#pragma once

#include <QHash>
#include <QString>

// The page request of a list call, sent by the request engine as "limit" and "page".
struct InfinitePaginationParams {
    int perPage = 0;
    int currentPage = 1; // 1 for the first page

    bool operator==(const InfinitePaginationParams&) const = default;

    QString toString() const {
        return QStringLiteral("InfinitePaginationParams(perPage: %1, currentPage: %2)")
            .arg(perPage)
            .arg(currentPage);
    }
};

inline size_t qHash(const InfinitePaginationParams& params, size_t seed = 0) {
    return qHashMulti(seed, params.perPage, params.currentPage);
}
