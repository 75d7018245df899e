#pragma once

#include "models/modules/workflow/workflow_type.h"

#include <QDateTime>
#include <QString>

// A workflow as controllers and screens see it (what its tile in a list needs). `name` is the server's full name (with the
// prefix); only the screens shorten it for display.
struct WorkflowEntity {
    QString id;
    QString name;
    WorkflowType type = WorkflowType::uncompleted;
    QDateTime createdAt;
    QDateTime updatedAt;
    QString thumbnailUrl; // the first picture's address (the cover); empty without pictures

    bool operator==(const WorkflowEntity&) const = default;

    // "WorkflowEntity(id: …, name: …, type: …, createdAt: …, updatedAt: …, thumbnailUrl: …)"
    QString toString() const;
};

size_t qHash(const WorkflowEntity& workflow, size_t seed = 0);
