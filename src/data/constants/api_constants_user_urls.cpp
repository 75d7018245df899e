#include "data/constants/api_constants_user_urls.h"

#include "data/constants/path_segment.h"

QString ApiConstantsUserUrls::userProfileEndpoint(const QString& id) const {
    return base + QLatin1Char('/') + pathSegment(id);
}

QString ApiConstantsUserUrls::updatePasswordEndpoint(const QString& id) const {
    return base + QStringLiteral("/update/") + pathSegment(id);
}

QString ApiConstantsUserUrls::userPictureEndpoint(const QString& id) const {
    return base + QStringLiteral("/picture/") + pathSegment(id);
}
