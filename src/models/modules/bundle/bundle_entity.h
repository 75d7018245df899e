#pragma once

#include "core/json.h"
#include "models/modules/bundle/picture_entity.h"

#include <QDateTime>
#include <QList>
#include <QString>

// A bundle as controllers and screens see it.
struct BundleEntity {
    QString id;
    QString name;
    int count = 0;
    bool hasBroken = false;
    bool hasTrashed = false;
    bool isSolved = false;
    QDateTime updatedAt;
    QList<PictureEntity> images;

    bool operator==(const BundleEntity&) const = default;

    bool showsBroken() const { return hasBroken && !isSolved; }
    bool showsSolved() const { return hasBroken && isSolved; }

    QString toString() const;
};

size_t qHash(const BundleEntity& bundle, size_t seed = 0);
