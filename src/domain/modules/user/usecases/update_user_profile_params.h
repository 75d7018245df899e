#pragma once

#include <QString>

struct UpdateUserProfileParams {
    QString id;
    QString filePath; // the local image file to upload
    bool operator==(const UpdateUserProfileParams&) const = default;
};
