#pragma once

#include "data/modules/auth/remote/auth_api_data_source.h"
#include "data/modules/bundle/remote/bundle_api_data_source.h"
#include "data/modules/user/remote/user_api_data_source.h"
#include "data/modules/workflow/remote/workflow_api_data_source.h"
#include "reply_feed.h"

#include <memory>

// The client's remote stack as the program assembles it -- request engine, API services,
// data sources -- with the network replaced by a ReplyFeed. Built once per process.
class ClientUnderTest {
public:
    static ClientUnderTest& instance();

    // The reply every following request gets.
    void serve(int status, QByteArray contentType, QByteArray body);

    ApiService& api() { return *m_api; }
    AuthApiDataSource& auth() { return *m_auth; }
    BundleApiDataSource& bundles() { return *m_bundles; }
    UserApiDataSource& users() { return *m_users; }
    WorkflowApiDataSource& workflows() { return *m_workflows; }

private:
    ClientUnderTest();

    std::shared_ptr<ReplyFeed> m_feed;
    std::shared_ptr<ApiService> m_api;
    std::unique_ptr<AuthApiDataSource> m_auth;
    std::unique_ptr<BundleApiDataSource> m_bundles;
    std::unique_ptr<UserApiDataSource> m_users;
    std::unique_ptr<WorkflowApiDataSource> m_workflows;
};
