#pragma once

#include "data/modules/auth/local/auth_local_data_source.h"
#include "data/modules/update/remote/update_feed_client.h"
#include "domain/modules/update/repositories/update_repository.h"

#include <memory>

// Reads the feed below the server's versioned base with the update check's own client, with
// the stored session's token as its only header (the request engine's interceptors do not
// apply). The document is decoded here: VersionInfo is both its transfer record and its entity.
class UpdateRepositoryImpl final : public UpdateRepository {
public:
    UpdateRepositoryImpl(std::shared_ptr<UpdateFeedClient> client, std::shared_ptr<AuthLocalDataSource> sessions)
        : m_client(std::move(client)), m_sessions(std::move(sessions)) {}

    QCoro::Task<Result<std::optional<VersionInfo>>> getVersionInfo() override;
    QCoro::Task<VoidResult> downloadInstaller(QString fileName, QString path) override;

private:
    // The Authorization header of the stored session; absent when none is stored.
    QCoro::Task<std::optional<UpdateFeedClient::Headers>> sessionHeaders();

    std::shared_ptr<UpdateFeedClient> m_client;
    std::shared_ptr<AuthLocalDataSource> m_sessions;
};
