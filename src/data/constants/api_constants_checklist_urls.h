#pragma once

#include <QString>
#include <functional>

// Paths of the checklist module. The one endpoint is absolute and reads the versioned base
// each time it is built, so it follows the server in use like every other absolute address.
class ApiConstantsChecklistUrls {
public:
    explicit ApiConstantsChecklistUrls(std::function<QString()> versionedBase)
        : m_versionedBase(std::move(versionedBase)) {}

    QString downloadChecklistEndpoint() const { return m_versionedBase() + QStringLiteral("/report/checklist"); }

private:
    std::function<QString()> m_versionedBase;
};
