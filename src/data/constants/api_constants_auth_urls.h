#pragma once

#include <QString>

// Paths of the auth module, relative to the versioned base.
class ApiConstantsAuthUrls {
public:
    const QString base = QStringLiteral("/auth");
    const QString loginEndpoint = base + QStringLiteral("/login");
    const QString registerEndpoint = base + QStringLiteral("/register");
};
