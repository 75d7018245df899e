#pragma once

#include "models/modules/workflow/workflow_type.h"

#include <QDateTime>
#include <QString>
#include <optional>

// One step of a workflow: a picture with a title and a description. The steps editor also makes
// new, empty steps (no name, no picture) that the server has never seen.
struct WorkflowPictureEntity {
    QString name; // the picture's file name inside the workflow; empty for a new step
    QString username;
    WorkflowType type = WorkflowType::uncompleted;
    std::optional<QString> description;
    QDateTime createdAt;
    QString imageUrl; // empty for a new step
    std::optional<bool> isTrashed;
    std::optional<QString> title;

    bool operator==(const WorkflowPictureEntity&) const = default;

    // "WorkflowPictureEntity(name: …, username: …, type: …, description: …, createdAt: …,
    // imageUrl: …, isTrashed: …, title: …)"
    QString toString() const;
};

size_t qHash(const WorkflowPictureEntity& picture, size_t seed = 0);
