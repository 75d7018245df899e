#pragma once

#include <QString>
#include <QStringList>

// Pictures of a bundle to move into its archive.
struct TrashApiPicturesParams {
    QString bundleName;
    QStringList pictureNames;
    bool operator==(const TrashApiPicturesParams&) const = default;
};
