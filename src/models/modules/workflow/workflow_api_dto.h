#pragma once

#include "core/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

// A workflow as the server lists it. Decoding throws (DecodeError) when a member is missing or
// of the wrong kind, or when a timestamp does not parse.
struct WorkflowApiDto {
    QString id;
    QString name; // full server name, prefix included
    QString type; // the kind as the server wrote it
    QDateTime createdAt; // "created_at"
    QDateTime updatedAt; // "updated_at"
    QList<QString> images;

    static WorkflowApiDto fromJson(const Json& json);
    Json toJson() const;
    QString toString() const;
    bool operator==(const WorkflowApiDto&) const = default;
};

size_t qHash(const WorkflowApiDto& workflow, size_t seed = 0);
