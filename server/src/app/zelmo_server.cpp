#include "app/zelmo_server.h"

#include "app/deployment.h"
#include "auth/attempt_throttle.h"
#include "auth/auth_routes.h"
#include "auth/authenticator.h"
#include "auth/password_hasher.h"
#include "auth/signing_key_file.h"
#include "auth/token_service.h"
#include "base/server_settings.h"
#include "bundles/bundle_routes.h"
#include "bundles/bundle_upload.h"
#include "bundles/folder_operations.h"
#include "bundles/picture_state_routes.h"
#include "db/database.h"
#include "files/appcast_routes.h"
#include "files/file_store.h"
#include "files/image_intake.h"
#include "files/image_variants.h"
#include "files/picture_file_routes.h"
#include "files/picture_storage.h"
#include "files/orphan_sweeper.h"
#include "files/running_uploads.h"
#include "http/http_server.h"
#include "http/router.h"
#include "reports/report_routes.h"
#include "users/user_account_routes.h"
#include "users/user_routes.h"
#include "workflows/workflow_routes.h"
#include "workflows/workflow_step_routes.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace zserver {

namespace {

std::string preparedFolder(const std::string& dataDir) {
    const QString path = QString::fromStdString(dataDir);
    if (!QDir(path).exists()) {
        if (!QDir().mkpath(path))
            throw std::runtime_error("cannot create the data folder " + dataDir);
        // Password hashes and the signing key live here; nobody else needs to read it.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return QDir(path).absolutePath().toStdString();
}

// How often files without a row are looked for while the server runs (and once at start).
constexpr std::chrono::seconds OrphanSweepInterval = std::chrono::minutes(10);

} // namespace

struct ZelmoServer::Parts {
    Parts(const std::string& folder, const std::string& store, const std::string& keyFile)
        : dataDir(folder), settings(ServerSettings::loadOrCreate(folder)),
          database(store.empty() ? folder + "/zelmo.db" : store, std::min(settings.workerThreads, 24)), files(folder),
          intake(settings.maxImagePixels, settings.maxFileBytes), variants(files), pictures(files, intake),
          hasher(settings.passwordIterations),
          tokens(keyFile.empty() ? SigningKeyFile::loadOrCreate(folder) : SigningKeyFile::load(keyFile),
                 settings.tokenLifetimeSeconds),
          loginThrottle(throttle(store, "login", settings.loginFailureLimit,
                                 std::chrono::seconds(settings.loginFailureWindowSeconds))),
          registrationThrottle(throttle(store, "registration", settings.registrationLimitPerMinute,
                                        std::chrono::minutes(1))),
          authenticator(database, tokens), authRoutes(database, hasher, tokens, loginThrottle,
                                                      registrationThrottle, settings.tokenLifetimeSeconds),
          userRoutes(database, files), accountRoutes(database, hasher, files, pictures, runningUploads),
          pictureRoutes(database, files, variants), appcastRoutes(folder),
          upload(database, pictures, files, runningUploads, settings.maxFilesPerUpload), folders(database, files),
          bundleRoutes(database, upload, folders), pictureStateRoutes(database),
          workflowRoutes(database, folders), workflowStepRoutes(database), reportRoutes(database, files, variants),
          http(
              router, [this](const RequestContext& context) { return authenticator.authenticate(context); },
              settings, files.temporaryDirectory()),
          sweeper(database, files, runningUploads, OrphanSweepInterval) {
        http.setUploadGate(
            [this](const std::string& authorization) { return authenticator.carriesSignedToken(authorization); });
        authRoutes.addTo(router);
        userRoutes.addTo(router);
        accountRoutes.addTo(router);
        pictureRoutes.addTo(router);
        appcastRoutes.addTo(router);
        bundleRoutes.addTo(router);
        pictureStateRoutes.addTo(router);
        workflowRoutes.addTo(router);
        workflowStepRoutes.addTo(router);
        reportRoutes.addTo(router);
        sweeper.sweepOnce();
    }

    // A store that several processes share counts their attempts together.
    AttemptThrottle throttle(const std::string& store, const char* scope, int limit, std::chrono::seconds window) {
        if (Database::isPostgres(store))
            return AttemptThrottle(std::make_unique<SharedAttempts>(database, scope, limit, window));
        return AttemptThrottle(limit, window);
    }

    std::string dataDir;
    ServerSettings settings;
    Database database;
    FileStore files;
    ImageIntake intake;
    ImageVariants variants;
    PictureStorage pictures;
    RunningUploads runningUploads;
    PasswordHasher hasher;
    TokenService tokens;
    AttemptThrottle loginThrottle;
    AttemptThrottle registrationThrottle;
    Authenticator authenticator;
    Router router;
    AuthRoutes authRoutes;
    UserRoutes userRoutes;
    UserAccountRoutes accountRoutes;
    PictureFileRoutes pictureRoutes;
    AppcastRoutes appcastRoutes;
    BundleUpload upload;
    FolderOperations folders;
    BundleRoutes bundleRoutes;
    PictureStateRoutes pictureStateRoutes;
    WorkflowRoutes workflowRoutes;
    WorkflowStepRoutes workflowStepRoutes;
    ReportRoutes reportRoutes;
    HttpServer http;
    OrphanSweeper sweeper;
};

ZelmoServer::ZelmoServer(const std::string& dataDir) : ZelmoServer(dataDir, Deployment{}) {}

ZelmoServer::ZelmoServer(const std::string& dataDir, const Deployment& deployment)
    : m_parts(std::make_unique<Parts>(preparedFolder(dataDir), deployment.database, deployment.signingKeyFile)) {}

ZelmoServer::~ZelmoServer() {
    stop();
}

int ZelmoServer::listen(const std::string& host, int port) {
    const int bound = m_parts->http.bind(host, port);
    if (bound < 0 || !m_parts->http.start())
        return -1;
    m_parts->sweeper.start();
    return bound;
}

void ZelmoServer::stop() {
    m_parts->sweeper.stop();
    m_parts->http.stop();
}

Database& ZelmoServer::database() {
    return m_parts->database;
}
PasswordHasher& ZelmoServer::passwordHasher() {
    return m_parts->hasher;
}
const PictureStorage& ZelmoServer::pictureStorage() const {
    return m_parts->pictures;
}
const ServerSettings& ZelmoServer::settings() const {
    return m_parts->settings;
}
const std::string& ZelmoServer::dataDir() const {
    return m_parts->dataDir;
}

} // namespace zserver
