#include "demo/demo_seeder.h"

#include "app/zelmo_server.h"
#include "base/iso_time.h"
#include "base/secure_random.h"
#include "db/database.h"
#include "db/meta_store.h"
#include "db/session_lock.h"
#include "demo/demo_appcast.h"
#include "demo/demo_bundles.h"
#include "demo/demo_folder_writer.h"
#include "demo/demo_users.h"
#include "demo/demo_workflows.h"
#include "users/account_seeder.h"

namespace zserver {

namespace {
constexpr const char* SeededKey = "demo_seeded_at";
} // namespace

std::optional<std::string> DemoSeeder::seedOnce(ZelmoServer& server,
                                                const std::optional<std::string>& adminPassword) {
    // Processes that start together on one database seed one after the other; the later ones
    // find the data there (and print no password that is not the administrator's).
    std::optional<Database::Lease> lockHolder;
    std::optional<SessionLock> seeding;
    if (server.database().shared()) {
        lockHolder.emplace(server.database().acquire());
        seeding.emplace(**lockHolder, SessionLock::Key::Seeding);
    }
    {
        auto connection = server.database().acquire();
        if (MetaStore(*connection).get(SeededKey))
            return std::nullopt;
    }
    const std::string password = adminPassword.value_or(SecureRandom::password(16));
    AccountSeeder accounts(server.database(), server.passwordHasher());
    DemoUsers::seed(accounts, password);
    DemoFolderWriter folders(server.database(), server.pictureStorage());
    DemoBundles::seed(folders);
    DemoWorkflows::seed(folders);
    DemoAppcast::write(server.dataDir());
    {
        auto connection = server.database().acquire();
        MetaStore(*connection).set(SeededKey, IsoTime::now());
    }
    if (adminPassword)
        return std::nullopt;
    return password;
}

} // namespace zserver
