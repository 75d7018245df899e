#pragma once

#include <string>

namespace zserver {

class AccountSeeder;

// --seed FILE|-: a JSON array of {"username", "password" (optional), "role" (optional, USER by
// default)} applied at start-up. Tests use it (through standard input, so no password lands in
// a file) to start a server with the accounts they need.
class SeedFile {
public:
    // Throws std::runtime_error with a readable reason when the seed is not usable.
    static int apply(const std::string& source, AccountSeeder& seeder);
};

} // namespace zserver
