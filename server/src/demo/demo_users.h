#pragma once

#include <optional>
#include <string>

namespace zserver {

class AccountSeeder;

// The demo accounts: the super administrator "admin", an administrator, two users of the mobile
// client and a few desktop users, with last activity spread over the past two years. Only
// "admin" gets a password; the others get one when an administrator generates it.
class DemoUsers {
public:
    static constexpr const char* AdminName = "admin";

    // `adminPassword` is the password to give "admin".
    static void seed(AccountSeeder& seeder, const std::string& adminPassword);
};

} // namespace zserver
