#pragma once

#include "data/constants/path_segment.h"

#include <QString>

// Paths of the update feed, relative to the versioned base. Not a member of ApiConstants: a
// module's addresses live in a header of their own that only the module includes, so adding a
// module rebuilds nothing else.
class ApiConstantsUpdateUrls {
public:
    static inline const QString base = QStringLiteral("/file/appcast");
    static inline const QString versionDocumentEndpoint = base + QStringLiteral("/versions.json");

    static QString installerEndpoint(const QString& fileName) { return base + QLatin1Char('/') + pathSegment(fileName); }
};
