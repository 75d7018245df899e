#pragma once

#include <QString>

// The instance names of the three ApiService registrations.
namespace ApiServiceNames {
inline const QString main = QStringLiteral("main_api_service");
inline const QString noAuth = QStringLiteral("no_auth_api_service");
inline const QString downloading = QStringLiteral("downloading_api_service");
} // namespace ApiServiceNames
