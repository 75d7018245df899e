#include "app/seed_file.h"

#include "base/api_error.h"
#include "users/account_seeder.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace zserver {

int SeedFile::apply(const std::string& source, AccountSeeder& seeder) {
    std::string text;
    if (source == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream file(source, std::ios::binary);
        if (!file)
            throw std::runtime_error("cannot read the seed file " + source);
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    const nlohmann::json seed = nlohmann::json::parse(text, nullptr, false);
    if (!seed.is_array())
        throw std::runtime_error("the seed must be a JSON array of accounts");
    int count = 0;
    for (const auto& entry : seed) {
        if (!entry.is_object() || !entry.contains("username") || !entry["username"].is_string())
            throw std::runtime_error("every seeded account needs a \"username\" text");
        std::optional<std::string> password;
        if (entry.contains("password") && entry["password"].is_string())
            password = entry["password"].get<std::string>();
        const std::string roleText = entry.value("role", std::string("USER"));
        const auto role = RoleText::parse(roleText);
        if (!role)
            throw std::runtime_error("unknown role " + roleText + " in the seed");
        try {
            seeder.ensure(entry["username"].get<std::string>(), *role, password);
        } catch (const ApiError& error) {
            throw std::runtime_error("seeded account refused: " + error.message());
        }
        ++count;
    }
    return count;
}

} // namespace zserver
