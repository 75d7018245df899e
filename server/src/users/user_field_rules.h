#pragma once

#include <optional>
#include <string>

namespace zserver {

// What a user name, a password and an e-mail address may be. Each check returns the value to
// store or throws a 400 ApiError naming the rule.
class UserFieldRules {
public:
    static constexpr int MaxUsernameLength = 64;
    static constexpr std::size_t MaxPasswordBytes = 1024;

    // In NFC, trimmed; 1–64 characters; no control or format characters (Unicode Cc, Cf).
    static std::string username(const std::string& text);
    // 1–1024 bytes; no NUL.
    static std::string password(const std::string& text);
    // Empty text clears the address; otherwise one "@" between non-empty parts, no spaces.
    static std::optional<std::string> email(const std::string& text);
};

} // namespace zserver
