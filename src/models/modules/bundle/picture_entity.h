#pragma once

#include "core/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A picture of a bundle as controllers and screens see it.
struct PictureEntity {
    QString imageUrl;
    QString name; // empty when the server sent none
    std::optional<QString> type;
    std::optional<QString> username;
    std::optional<bool> isSolved;
    std::optional<bool> broke;
    std::optional<QDateTime> createdAt;
    std::optional<bool> isTrashed;

    bool operator==(const PictureEntity&) const = default;

    // Marked broken and not yet solved.
    bool isBroken() const { return broke.value_or(false) && !isSolved.value_or(false); }
    bool isSolvedBroken() const { return broke.value_or(false) && isSolved.value_or(false); }
    bool isArchived() const { return isTrashed.value_or(false); }

    Json toJson() const;
    QString toString() const;
};

size_t qHash(const PictureEntity& picture, size_t seed = 0);
