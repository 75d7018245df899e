#pragma once

#include <QString>
#include <functional>

// Paths of the bundle module. Most are relative to the versioned base; the trash, restore
// and report paths are absolute and read the versioned base each time they are built.
class ApiConstantsBundleUrls {
public:
    explicit ApiConstantsBundleUrls(std::function<QString()> versionedBase);

    const QString base = QStringLiteral("/bundle");
    const QString saveBundleEndpoint = base;

    QString getBundleEndpoint(const QString& bundleName) const;
    QString deleteBundleEndpoint(const QString& bundleName) const;
    QString renameBundleEndpoint(const QString& bundleName) const;
    QString solveBundleEndpoint(const QString& bundleName) const;
    QString solvePictureEndpoint(const QString& bundleName, const QString& pictureName) const;

    QString trashPicturesEndpoint(const QString& bundleName) const;
    QString restorePicturesEndpoint(const QString& bundleName) const;
    QString downloadBundleEndpoint(const QString& bundleName) const;

private:
    std::function<QString()> m_versionedBase;
};
