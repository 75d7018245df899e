#include "client_under_test.h"

#include "data/core/network/http_client.h"

ClientUnderTest& ClientUnderTest::instance() {
    static ClientUnderTest client;
    return client;
}

ClientUnderTest::ClientUnderTest() : m_feed(std::make_shared<ReplyFeed>()) {
    auto http = std::make_shared<HttpClient>(nullptr, HttpClientOptions{}, HttpClient::Interceptors{m_feed});
    m_api = std::make_shared<ApiService>(http);
    m_auth = std::make_unique<AuthApiDataSource>(std::make_shared<AuthApiService>(m_api));
    m_bundles = std::make_unique<BundleApiDataSource>(std::make_shared<BundleApiService>(m_api, m_api));
    m_users = std::make_unique<UserApiDataSource>(std::make_shared<UserApiService>(m_api));
    m_workflows = std::make_unique<WorkflowApiDataSource>(std::make_shared<WorkflowApiService>(m_api));
}

void ClientUnderTest::serve(int status, QByteArray contentType, QByteArray body) {
    m_feed->setReply(status, std::move(contentType), std::move(body));
}
