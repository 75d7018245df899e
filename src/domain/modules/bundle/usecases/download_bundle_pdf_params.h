#pragma once

#include "core/transfer_control.h"

#include <QString>
#include <memory>

// A bundle whose report is to be written into a local folder.
struct DownloadBundlePdfParams {
    QString bundleName;
    QString directory; // local folder the report is written into
    std::shared_ptr<TransferControl> transfer; // progress and cancel; may be null
    bool operator==(const DownloadBundlePdfParams&) const = default;
};
