#pragma once

#include <QString>

// Paths of the checklist module. Its base is the versioned base at the moment the catalogue
// was created; its one endpoint is absolute and fixed then.
class ApiConstantsChecklistUrls {
public:
    explicit ApiConstantsChecklistUrls(QString versionedBaseAtCreation)
        : base(std::move(versionedBaseAtCreation)) {}

    const QString base;
    const QString downloadChecklistEndpoint = base + QStringLiteral("/report/checklist");
};
