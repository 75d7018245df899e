#pragma once

#include <QString>

// One picture of a bundle.
struct DeleteApiPictureParams {
    QString bundleName;
    QString pictureName;
    bool operator==(const DeleteApiPictureParams&) const = default;
};
