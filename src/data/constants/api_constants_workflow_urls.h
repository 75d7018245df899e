#pragma once

#include <QString>

// Paths of the workflow module, relative to the versioned base.
class ApiConstantsWorkflowUrls {
public:
    const QString base = QStringLiteral("/workflow");
    const QString getAllWorkflowsEndpoint = base;

    QString getWorkflowEndpoint(const QString& bundleName) const;
    QString deleteWorkflowEndpoint(const QString& bundleName) const;
    QString renameWorkflowEndpoint(const QString& bundleName) const;
    QString setDescriptionWorkflowEndpoint(const QString& bundleName, const QString& pictureName) const;
    QString sortWorkflowEndpoint(const QString& bundleName) const;
};
