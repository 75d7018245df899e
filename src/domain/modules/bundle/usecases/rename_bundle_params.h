#pragma once

#include <QString>

// A bundle and the name it is to get.
struct RenameBundleParams {
    QString bundleName; // the current name
    QString newName;
    bool operator==(const RenameBundleParams&) const = default;
};
