#pragma once

#include "models/modules/bundle/picture_entity.h"

#include <QDateTime>
#include <QList>
#include <optional>

// The state of a bundle at a glance, from the pictures already loaded: how many broken pictures
// wait for a fix, how many were fixed, how many lie in the archive, and how long the oldest open
// defect has been waiting.
struct BundleQualityFigures {
    int openBroken = 0;
    int solved = 0;
    int archived = 0;
    // Whole days since the oldest open defect was added; absent when none is open or none
    // carries a date.
    std::optional<qint64> oldestOpenDays;

    bool operator==(const BundleQualityFigures&) const = default;

    // Archived pictures count only as archived, whatever their other flags.
    static BundleQualityFigures of(const QList<PictureEntity>& pictures, const QDateTime& now);
};
