#pragma once

#include <QString>

// The title and description of one step.
struct SetDescriptionWorkflowsParams {
    QString description;
    QString bundleName; // the full server name
    QString pictureName;
    QString title;
    bool operator==(const SetDescriptionWorkflowsParams&) const = default;
};
