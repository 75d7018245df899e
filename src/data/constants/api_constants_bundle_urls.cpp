#include "data/constants/api_constants_bundle_urls.h"

#include "data/constants/path_segment.h"

ApiConstantsBundleUrls::ApiConstantsBundleUrls(std::function<QString()> versionedBase)
    : m_versionedBase(std::move(versionedBase)) {}

QString ApiConstantsBundleUrls::getBundleEndpoint(const QString& bundleName) const {
    return base + QLatin1Char('/') + pathSegment(bundleName);
}

QString ApiConstantsBundleUrls::deleteBundleEndpoint(const QString& bundleName) const {
    return getBundleEndpoint(bundleName);
}

QString ApiConstantsBundleUrls::renameBundleEndpoint(const QString& bundleName) const {
    return getBundleEndpoint(bundleName);
}

QString ApiConstantsBundleUrls::solveBundleEndpoint(const QString& bundleName) const {
    return base + QStringLiteral("/solve/") + pathSegment(bundleName);
}

QString ApiConstantsBundleUrls::solvePictureEndpoint(const QString& bundleName,
                                                     const QString& pictureName) const {
    return solveBundleEndpoint(bundleName) + QLatin1Char('/') + pathSegment(pictureName);
}

QString ApiConstantsBundleUrls::trashPicturesEndpoint(const QString& bundleName) const {
    return m_versionedBase() + QStringLiteral("/trash/") + pathSegment(bundleName);
}

QString ApiConstantsBundleUrls::restorePicturesEndpoint(const QString& bundleName) const {
    return m_versionedBase() + QStringLiteral("/trash/restore/") + pathSegment(bundleName);
}

QString ApiConstantsBundleUrls::downloadBundleEndpoint(const QString& bundleName) const {
    return m_versionedBase() + QStringLiteral("/report/create/") + pathSegment(bundleName);
}
