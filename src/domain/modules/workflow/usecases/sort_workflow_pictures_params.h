#pragma once

#include <QString>
#include <QStringList>

// The steps of a workflow in their new order, by picture name.
struct SortWorkflowPicturesParams {
    QString bundleName; // the full server name
    QStringList sort;
    bool operator==(const SortWorkflowPicturesParams&) const = default;
};
