#include "data/constants/api_constants_workflow_urls.h"

#include "data/constants/path_segment.h"

QString ApiConstantsWorkflowUrls::getWorkflowEndpoint(const QString& bundleName) const {
    return base + QLatin1Char('/') + pathSegment(bundleName);
}

QString ApiConstantsWorkflowUrls::deleteWorkflowEndpoint(const QString& bundleName) const {
    return getWorkflowEndpoint(bundleName);
}

QString ApiConstantsWorkflowUrls::renameWorkflowEndpoint(const QString& bundleName) const {
    return getWorkflowEndpoint(bundleName);
}

QString ApiConstantsWorkflowUrls::setDescriptionWorkflowEndpoint(const QString& bundleName,
                                                                 const QString& pictureName) const {
    return getWorkflowEndpoint(bundleName) + QLatin1Char('/') + pathSegment(pictureName);
}

QString ApiConstantsWorkflowUrls::sortWorkflowEndpoint(const QString& bundleName) const {
    return base + QStringLiteral("/sort/") + pathSegment(bundleName);
}
