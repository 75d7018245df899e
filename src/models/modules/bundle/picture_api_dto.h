#pragma once

#include "core/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A picture of a bundle as the server lists it. Decoding throws (std::runtime_error) when
// "imageUrl" is missing, a present member has the wrong kind, or "created_at" does not parse.
struct PictureApiDto {
    QString imageUrl;
    std::optional<QString> name;
    std::optional<QString> type;
    std::optional<QString> username;
    std::optional<bool> broke;
    std::optional<bool> isTrashed;      // "is_trashed"
    std::optional<QDateTime> createdAt; // "created_at"
    std::optional<bool> isSolved;       // "is_solved"

    static PictureApiDto fromJson(const Json& json);
    Json toJson() const;
    QString toString() const;
    bool operator==(const PictureApiDto&) const = default;
};

size_t qHash(const PictureApiDto& picture, size_t seed = 0);
