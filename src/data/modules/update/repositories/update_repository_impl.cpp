#include "data/modules/update/repositories/update_repository_impl.h"

#include "core/local_failure.h"
#include "data/constants/api_constants.h"
#include "data/constants/api_constants_update_urls.h"

QCoro::Task<std::optional<UpdateFeedClient::Headers>> UpdateRepositoryImpl::sessionHeaders() {
    const std::optional<SessionHiveDto> session = co_await m_sessions->getSession();
    if (!session || session->accessToken.isEmpty())
        co_return std::nullopt;
    co_return UpdateFeedClient::Headers{
        {QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + session->accessToken.toUtf8()}};
}

QCoro::Task<Result<std::optional<VersionInfo>>> UpdateRepositoryImpl::getVersionInfo() {
    using Answer = Result<std::optional<VersionInfo>>;
    try {
        const std::optional<UpdateFeedClient::Headers> headers = co_await sessionHeaders();
        if (!headers)
            co_return Answer(std::optional<VersionInfo>());
        const QString url = apiConstants().versionedBase() + ApiConstantsUpdateUrls::versionDocumentEndpoint;
        const Result<QByteArray> body = co_await m_client->fetchDocument(url, *headers);
        if (body.isFailure())
            co_return Answer(body.failure());
        const QByteArray& bytes = body.value();
        co_return Answer(std::optional<VersionInfo>(VersionInfo::fromJson(Json::parse(bytes.begin(), bytes.end()))));
    } catch (const std::exception& error) {
        co_return Answer(std::make_shared<LocalFailure>(
            QStringLiteral("the update feed is no version document: ") + QString::fromUtf8(error.what())));
    }
}

QCoro::Task<VoidResult> UpdateRepositoryImpl::downloadInstaller(QString fileName, QString path) {
    try {
        const std::optional<UpdateFeedClient::Headers> headers = co_await sessionHeaders();
        if (!headers)
            co_return VoidResult(std::make_shared<LocalFailure>(QStringLiteral("no installer without a session")));
        const QString url = apiConstants().versionedBase() + ApiConstantsUpdateUrls::installerEndpoint(fileName);
        co_return co_await m_client->download(url, *headers, path);
    } catch (const std::exception& error) {
        co_return VoidResult(std::make_shared<LocalFailure>(error));
    }
}
