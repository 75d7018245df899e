#pragma once

#include <QString>
#include <QStringList>

// Archived pictures of a bundle to bring back.
struct RestoreTrashApiPicturesParams {
    QString bundleName;
    QStringList pictureNames;
    bool operator==(const RestoreTrashApiPicturesParams&) const = default;
};
