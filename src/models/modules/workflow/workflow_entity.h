#pragma once

#include "models/modules/workflow/workflow_type.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// A workflow as controllers and screens see it. `name` is the server's full name (with the
// prefix); only the screens shorten it for display.
struct WorkflowEntity {
    QString id;
    QString name;
    WorkflowType type = WorkflowType::uncompleted;
    QDateTime createdAt;
    QDateTime updatedAt;
    QStringList images; // picture addresses; the first is the cover

    bool operator==(const WorkflowEntity&) const = default;

    // "WorkflowEntity(id: …, name: …, type: …, createdAt: …, updatedAt: …, images: […])"
    QString toString() const;
};

size_t qHash(const WorkflowEntity& workflow, size_t seed = 0);
