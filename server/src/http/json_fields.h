#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zserver {

// Typed reads of the members of a JSON object. A member of the wrong kind is refused with
// `wrongTypeCode` (invalid_field in bodies, invalid_query in filters); absent and null read as
// "not given". Texts are checked to be valid UTF-8 without NUL characters and within length.
class JsonFields {
public:
    JsonFields(const nlohmann::json& object, std::string_view wrongTypeCode);

    bool has(const char* key) const;
    std::optional<std::string> optionalString(const char* key, std::size_t maxLength = 10000) const;
    std::string requireString(const char* key, std::size_t maxLength = 10000) const;
    std::optional<bool> optionalBool(const char* key) const;
    std::optional<std::int64_t> optionalInteger(const char* key) const;
    // An ISO-8601 date and time, returned in the stored form (UTC with milliseconds).
    std::optional<std::string> optionalTime(const char* key) const;
    std::vector<std::string> requireStringList(const char* key, std::size_t maxItems,
                                               std::size_t maxLength = 1000) const;

    [[noreturn]] void refuse(const char* key, const std::string& expected) const;

private:
    const nlohmann::json* present(const char* key) const;

    const nlohmann::json& m_object;
    std::string m_code;
};

} // namespace zserver
