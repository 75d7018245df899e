// The decoding paths the fuzz targets drive: each starts at the bytes of a reply body and ends
// where the repositories hand entities to the screens.

#include "client_under_test.h"
#include "core/api_failure.h"
#include "data/core/network/jwt_payload.h"
#include "data/utils/api_decoding.h"
#include "decoder_target.h"
#include "finished_now.h"
#include "models/modules/bundle/bundle_mapper.h"
#include "models/modules/bundle/picture_mapper.h"
#include "models/modules/update/version_info.h"
#include "models/modules/update/version_number.h"
#include "models/modules/user/user_mapper.h"
#include "models/modules/workflow/workflow_mapper.h"
#include "models/modules/workflow/workflow_picture_mapper.h"
#include "seed_replies.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <algorithm>
#include <array>
#include <cstdlib>

using fuzz::finishedNow;

namespace {

const QByteArray jsonType = QByteArrayLiteral("application/json");

void check(bool condition) {
    if (!condition)
        std::abort();
}

ClientUnderTest& servedOk(const QByteArray& body) {
    ClientUnderTest& client = ClientUnderTest::instance();
    client.serve(200, jsonType, body);
    return client;
}

// A 2xx reply either decodes or becomes a local failure; the server's refusal is never made up.
template <typename T> void checkSuccessShape(const Result<T>& result) {
    if (result.isFailure())
        check(std::dynamic_pointer_cast<const ApiFailure>(result.failure()) == nullptr);
}

// As the user repository maps: a record that does not map fails the reply.
void mapUsers(const QList<UserApiDto>& users) {
    try {
        for (const UserApiDto& user : users)
            (void)UserMapper::mapApiToEntity(user).toString();
    } catch (const std::exception&) {
    }
}

void feedUser(const QByteArray& input) {
    UserApiDataSource& users = servedOk(input).users();
    const Result<QList<UserApiDto>> list =
        finishedNow(users.getUsers(std::nullopt, std::nullopt, std::nullopt, std::nullopt, {20, 1}));
    checkSuccessShape(list);
    if (list.isValue())
        mapUsers(list.value());
    const Result<UserApiDto> profile = finishedNow(users.getProfile());
    checkSuccessShape(profile);
    if (profile.isValue())
        mapUsers({profile.value()});
    const Result<QString> password = finishedNow(users.updatePassword(QStringLiteral("7")));
    checkSuccessShape(password);
}

void feedSession(const QByteArray& input) {
    AuthApiDataSource& auth = servedOk(input).auth();
    const Result<SessionEntity> session = finishedNow(auth.login(QStringLiteral("ann"), QStringLiteral("pw")));
    checkSuccessShape(session);
    if (session.isValue())
        (void)JwtPayload::stateAt(session.value().accessToken, QDateTime::currentDateTimeUtc());
    const Result<UserApiDto> registered = finishedNow(auth.registerUser(QStringLiteral("bob"), std::nullopt));
    checkSuccessShape(registered);
    if (registered.isValue())
        mapUsers({registered.value()});
}

template <typename Entity, typename Dto>
void mapList(const Result<QList<Dto>>& list, Entity (*map)(const Dto&)) {
    checkSuccessShape(list);
    const Result<QList<Entity>> entities = ApiDecoding::mapAll<Entity, Dto>(list, map);
    check(entities.isFailure() || entities.value().size() == list.value().size());
}

void feedBundle(const QByteArray& input) {
    BundleApiDataSource& bundles = servedOk(input).bundles();
    mapList<BundleEntity, BundleApiDto>(finishedNow(bundles.getBundles(GetBundlesParams{}, {20, 1})),
                                        &BundleMapper::mapApiToEntity);
}

void feedPicture(const QByteArray& input) {
    BundleApiDataSource& bundles = servedOk(input).bundles();
    mapList<PictureEntity, PictureApiDto>(finishedNow(bundles.getBundlePictures(QStringLiteral("b"), false)),
                                          &PictureMapper::mapApiToEntity);
}

void feedWorkflow(const QByteArray& input) {
    WorkflowApiDataSource& workflows = servedOk(input).workflows();
    mapList<WorkflowEntity, WorkflowApiDto>(
        finishedNow(workflows.getAllWorkflows({20, 1}, std::nullopt, WorkflowType::uncompleted)),
        &WorkflowMapper::mapApiToEntity);
}

void feedWorkflowStep(const QByteArray& input) {
    WorkflowApiDataSource& workflows = servedOk(input).workflows();
    mapList<WorkflowPictureEntity, WorkflowPictureApiDto>(finishedNow(workflows.getWorkflow(QStringLiteral("w"))),
                                                          &WorkflowPictureMapper::mapApiToEntity);
}

// The update repository reads the feed with its own network manager: a throwing parse, then the
// document, then each channel's version as the updater decides whether to offer an update.
void feedVersion(const QByteArray& input) {
    VersionInfo info;
    try {
        info = VersionInfo::fromJson(Json::parse(input.begin(), input.end()));
    } catch (const std::exception&) {
        return;
    }
    (void)info.toString();
    for (const AppIdentity::Channel channel : {AppIdentity::Channel::test, AppIdentity::Channel::release}) {
        (void)info.needUpdate(QStringLiteral("1.4.2"), channel);
        const std::optional<VersionNumber> published = info.publishedVersion(channel);
        if (!published)
            continue;
        // The installer's file name is built from this text: it must read back as itself and hold
        // nothing but digits, dots and the channel's suffix.
        const std::optional<VersionNumber> again = VersionNumber::parse(published->text());
        check(again && *again == *published && again->text() == published->text());
        const QString name = VersionInfo::installerName(*published, channel);
        check(std::all_of(name.begin(), name.end(), [](QChar c) {
            return (c >= u'0' && c <= u'9') || c == u'.' || c == u'_' || c == u'd' || c == u'e' || c == u'v' ||
                   c == u'x';
        }));
    }
}

constexpr std::array<int, 12> envelopeStatuses{200, 201, 204, 206, 299, 301, 400, 401, 403, 404, 422, 500};
const std::array<QByteArray, 4> envelopeTypes{jsonType, QByteArrayLiteral("application/problem+json; charset=utf-8"),
                                              QByteArrayLiteral("text/plain"), QByteArray()};

// The first byte picks the status, the content type and whether the caller wants bytes or
// JSON; the rest is the body.
void feedEnvelope(const QByteArray& input) {
    const auto selector = input.isEmpty() ? 0u : uint8_t(input.front());
    const int status = envelopeStatuses[selector % envelopeStatuses.size()];
    const QByteArray& type = envelopeTypes[(selector / envelopeStatuses.size()) % envelopeTypes.size()];
    const bool wantsBytes = (selector / (envelopeStatuses.size() * envelopeTypes.size())) % 2 == 1;
    ClientUnderTest& client = ClientUnderTest::instance();
    client.serve(status, type, input.mid(1));
    const bool success = status >= 200 && status <= 299;
    const QString path = QStringLiteral("/bundle");
    if (wantsBytes) {
        const BytesResponse envelope =
            finishedNow(client.api().getApiResponse(ApiMethods::GET, path, ProgressCallback()));
        check(ApiUtils::isSuccess(envelope.httpCode()) == success);
        (void)envelope.toString();
        if (!success)
            (void)ApiUtils::failureOf(envelope)->toString();
        return;
    }
    const JsonResponse envelope = finishedNow(client.api().getApiResponse(ApiMethods::GET, path));
    check(ApiUtils::isSuccess(envelope.httpCode()) == success);
    (void)envelope.toString();
    if (!success)
        (void)ApiUtils::failureOf(envelope)->toString();
}

constexpr std::array<int, 7> refusalStatuses{400, 401, 403, 404, 409, 422, 500};

// The body of a refusal, as every request that expects nothing back reads it: the failure
// must be the server's, with the message and key a screen shows.
void feedErrorBody(const QByteArray& input) {
    const auto selector = input.isEmpty() ? 0u : uint8_t(input.front());
    const int status = refusalStatuses[selector % refusalStatuses.size()];
    ClientUnderTest& client = ClientUnderTest::instance();
    client.serve(status, jsonType, input.mid(1));
    const VoidResult result = finishedNow(client.users().deleteUser(QStringLiteral("7")));
    check(result.isFailure());
    const auto failure = std::dynamic_pointer_cast<const ApiFailure>(result.failure());
    check(failure != nullptr);
    check(failure->errorCode().has_value());
    (void)failure->message().size();
    (void)failure->messageKey().size();
    (void)failure->toString();
}

} // namespace

const std::vector<DecoderTarget>& decoderTargets() {
    static const std::vector<DecoderTarget> targets{
        {"user", &feedUser, &SeedReplies::user},
        {"session", &feedSession, &SeedReplies::session},
        {"bundle", &feedBundle, &SeedReplies::bundle},
        {"picture", &feedPicture, &SeedReplies::picture},
        {"workflow", &feedWorkflow, &SeedReplies::workflow},
        {"workflow_step", &feedWorkflowStep, &SeedReplies::workflowStep},
        {"version", &feedVersion, &SeedReplies::version},
        {"envelope", &feedEnvelope, &SeedReplies::envelope},
        {"error_body", &feedErrorBody, &SeedReplies::errorBody},
    };
    return targets;
}

const DecoderTarget* findDecoderTarget(std::string_view name) {
    for (const DecoderTarget& target : decoderTargets())
        if (name == target.name)
            return &target;
    return nullptr;
}

void silenceButFormatLogs() {
    const QString rules = qEnvironmentVariable("ZELMO_FUZZ_LOG_RULES", QStringLiteral("zelmo.*=true"));
    QLoggingCategory::setFilterRules(rules);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}
