#pragma once

#include "core/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One step picture of a workflow as the server lists it. Decoding throws (DecodeError) when a
// required member is missing, a present member has the wrong kind, or "created_at" does not parse.
struct WorkflowPictureApiDto {
    QString imageUrl; // "imageUrl", camel case on the wire
    QString name;     // file name inside the workflow
    QString username;
    std::optional<QString> description;
    QString type;
    QDateTime createdAt;          // "created_at"
    std::optional<bool> isTrashed; // "is_trashed"
    std::optional<QString> title;

    static WorkflowPictureApiDto fromJson(const Json& json);
    Json toJson() const;
    QString toString() const;
    bool operator==(const WorkflowPictureApiDto&) const = default;
};

size_t qHash(const WorkflowPictureApiDto& picture, size_t seed = 0);
