#pragma once

#include "core/observable_base.h"
#include "data/constants/api_constants_auth_urls.h"
#include "data/constants/api_constants_bundle_urls.h"
#include "data/constants/api_constants_checklist_urls.h"
#include "data/constants/api_constants_user_urls.h"
#include "data/constants/api_constants_workflow_urls.h"

#include <QString>

// The server's address and every path of the server interface. Created at first use
// through apiConstants() and kept for the run.
//
// Two built-in servers exist: the company-network server, used while the local-server flag
// is set, and the public server. Their addresses are build options that the environment
// variables ZELMO_LOCAL_SERVER and ZELMO_PUBLIC_SERVER override when the catalogue is made.
class ApiConstants {
    // First, so that the groups below can read the address while they are built.
    QString m_localServer;
    QString m_publicServer;
    QString m_customHostname;
    bool m_isLocalServer = true;
    ObservableBase m_hostnameChanges;

public:
    static constexpr const char* apiMode = "zelmo";
    static constexpr const char* apiVersion = "v1";

    ApiConstants();
    ApiConstants(const ApiConstants&) = delete;
    ApiConstants& operator=(const ApiConstants&) = delete;

    bool useBuiltInServers() const { return QLatin1String(apiMode) == QLatin1String("zelmo"); }
    const QString& localServer() const { return m_localServer; }
    const QString& publicServer() const { return m_publicServer; }

    // Set at start; cleared once by the fallback to the public server.
    bool isLocalServer() const { return m_isLocalServer; }
    void setLocalServer(bool isLocal);

    // Only the address while the built-in servers are not in use, so setting it moves no request.
    const QString& customHostname() const { return m_customHostname; }
    void setCustomHostname(const QString& hostname);

    // Computed at every read, so a change of the flag reaches the next request.
    QString hostname() const;
    QString versionedBase() const;
    // Signals after every change of hostname(), so that what shows the server in use follows
    // it. Goes with the catalogue (reset()), and its connections with it.
    ObservableBase& hostnameChanges() { return m_hostnameChanges; }

    const ApiConstantsAuthUrls auth;
    const ApiConstantsUserUrls user;
    const ApiConstantsBundleUrls bundle;
    const ApiConstantsWorkflowUrls workflow;
    const ApiConstantsChecklistUrls checklist;

    // Drops the catalogue so that the next apiConstants() builds a fresh one (re-reading the
    // environment); for tests.
    static void reset();

private:
    // Runs `edit` and tells of it when the address requests go to changed.
    template <typename Edit>
    void changeAddress(Edit edit);
};

ApiConstants& apiConstants();
