#pragma once

#include <QString>

// The bundle to delete.
struct DeleteBundleParams {
    QString bundleName;
    bool operator==(const DeleteBundleParams&) const = default;
};
