#include "demo/demo_users.h"

#include "base/iso_time.h"
#include "users/account_seeder.h"

#include <QDateTime>
#include <array>

namespace zserver {

namespace {

struct DemoAccount {
    const char* name;
    Role role;
    int daysAgo; // last activity
    const char* appVersion;
    bool mobile;
};

constexpr std::array<DemoAccount, 8> Accounts{{
    {"mara.admin", Role::Admin, 0, "1.0.0", false},
    {"ivo.mobile", Role::User, 1, "3.2.1", true},
    {"lena.mobile", Role::User, 9, "3.1.0", true},
    {"tomislav", Role::User, 35, "1.0.0", false},
    {"sabine", Role::User, 120, "0.9.4", false},
    {"jonas", Role::User, 300, "0.9.0", false},
    {"petra", Role::User, 500, "0.8.2", false},
    {"kurt", Role::User, 700, "0.7.0", false},
}};

} // namespace

void DemoUsers::seed(AccountSeeder& seeder, const std::string& adminPassword) {
    const auto admin = seeder.ensure(AdminName, Role::SuperAdmin, adminPassword);
    seeder.setActivity(admin.id, IsoTime::now(), "1.0.0", false);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const DemoAccount& account : Accounts) {
        const auto user = seeder.ensure(account.name, account.role, std::nullopt);
        const QDateTime active = now.addDays(-account.daysAgo).addSecs(-3600 * (account.daysAgo % 7 + 1));
        seeder.setActivity(user.id, IsoTime::format(active), account.appVersion, account.mobile);
    }
}

} // namespace zserver
