#pragma once

#include <QString>

// Paths of the user module, relative to the versioned base.
class ApiConstantsUserUrls {
public:
    const QString base = QStringLiteral("/user");
    const QString getProfileEndpoint = base + QStringLiteral("/profile");
    const QString logoutEndpoint = base + QStringLiteral("/logout");

    QString userProfileEndpoint(const QString& id) const;
    QString updatePasswordEndpoint(const QString& id) const;
    QString userPictureEndpoint(const QString& id) const;
};
