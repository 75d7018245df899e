#pragma once

#include "core/json.h"
#include <QDateTime>
#include <QString>

// A bundle as controllers and screens see it: what its tile in a list needs. Its pictures are
// fetched by whoever shows them, so a long list holds one address per bundle, not every one.
struct BundleEntity {
    QString id;
    QString name;
    int count = 0;
    bool hasBroken = false;
    bool hasTrashed = false;
    bool isSolved = false;
    QDateTime updatedAt;
    QString thumbnailUrl; // the first picture's address; empty for a bundle without pictures

    bool operator==(const BundleEntity&) const = default;

    bool showsBroken() const { return hasBroken && !isSolved; }
    bool showsSolved() const { return hasBroken && isSolved; }

    QString toString() const;
};

size_t qHash(const BundleEntity& bundle, size_t seed = 0);
