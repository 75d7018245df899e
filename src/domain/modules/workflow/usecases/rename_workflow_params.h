#pragma once

#include <QString>

// Both names are full server names (with the prefix).
struct RenameWorkflowParams {
    QString bundleName;
    QString newName;
    bool operator==(const RenameWorkflowParams&) const = default;
};
