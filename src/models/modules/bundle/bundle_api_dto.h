#pragma once

#include "core/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A bundle as the server lists it. Decoding throws (std::runtime_error) when a required member
// is missing or of the wrong kind, or when "updated_at" does not parse.
struct BundleApiDto {
    QString id;
    QString name;
    qint64 count = 0;
    std::optional<qint64> hasBroken;       // "hasBroken"
    std::optional<qint64> isTrashedImages; // "is_trashed_images"
    QDateTime updatedAt;                   // "updated_at"
    std::optional<qint64> isSolved;        // "is_solved"
    QList<QString> images;

    static BundleApiDto fromJson(const Json& json);
    Json toJson() const;
    QString toString() const;
    bool operator==(const BundleApiDto&) const = default;
};

size_t qHash(const BundleApiDto& bundle, size_t seed = 0);
