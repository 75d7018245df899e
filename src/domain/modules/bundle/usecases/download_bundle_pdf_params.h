#pragma once

#include <QString>

// A bundle whose report is to be written into a local folder.
struct DownloadBundlePdfParams {
    QString bundleName;
    QString directory; // local folder the report is written into
    bool operator==(const DownloadBundlePdfParams&) const = default;
};
