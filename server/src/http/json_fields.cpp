#include "http/json_fields.h"

#include "base/api_error.h"
#include "base/error_code.h"
#include "base/iso_time.h"

#include <QString>

namespace zserver {

namespace {

bool cleanText(const std::string& text) {
    if (text.find('\0') != std::string::npos)
        return false;
    // Round-trip through UTF-16 to reject malformed UTF-8 (nlohmann accepts none, but be sure).
    return QString::fromUtf8(text.data(), qsizetype(text.size())).toUtf8().toStdString() == text;
}

} // namespace

JsonFields::JsonFields(const nlohmann::json& object, std::string_view wrongTypeCode)
    : m_object(object), m_code(wrongTypeCode) {}

bool JsonFields::has(const char* key) const {
    return present(key) != nullptr;
}

const nlohmann::json* JsonFields::present(const char* key) const {
    const auto it = m_object.find(key);
    if (it == m_object.end() || it->is_null())
        return nullptr;
    return &*it;
}

void JsonFields::refuse(const char* key, const std::string& expected) const {
    throw ApiError::badRequest(m_code, std::string("\"") + key + "\" must be " + expected + ".");
}

std::optional<std::string> JsonFields::optionalString(const char* key, std::size_t maxLength) const {
    const nlohmann::json* value = present(key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        refuse(key, "a text");
    const auto& text = value->get_ref<const std::string&>();
    if (text.size() > maxLength)
        refuse(key, "at most " + std::to_string(maxLength) + " bytes long");
    if (!cleanText(text))
        refuse(key, "a text without NUL characters");
    return text;
}

std::string JsonFields::requireString(const char* key, std::size_t maxLength) const {
    if (!present(key))
        throw ApiError::badRequest(ErrorCode::MissingField, std::string("\"") + key + "\" is required.");
    return *optionalString(key, maxLength);
}

std::optional<bool> JsonFields::optionalBool(const char* key) const {
    const nlohmann::json* value = present(key);
    if (!value)
        return std::nullopt;
    if (!value->is_boolean())
        refuse(key, "true or false");
    return value->get<bool>();
}

std::optional<std::int64_t> JsonFields::optionalInteger(const char* key) const {
    const nlohmann::json* value = present(key);
    if (!value)
        return std::nullopt;
    if (value->is_number_integer())
        return value->get<std::int64_t>();
    if (value->is_number_float()) {
        const double number = value->get<double>();
        if (number == double(std::int64_t(number)) && number > -1e15 && number < 1e15)
            return std::int64_t(number);
    }
    refuse(key, "a whole number");
}

std::optional<std::string> JsonFields::optionalTime(const char* key) const {
    const auto text = optionalString(key, 64);
    if (!text)
        return std::nullopt;
    const auto time = IsoTime::parse(*text);
    if (!time)
        refuse(key, "an ISO-8601 date and time");
    return IsoTime::format(*time);
}

std::vector<std::string> JsonFields::requireStringList(const char* key, std::size_t maxItems,
                                                       std::size_t maxLength) const {
    const nlohmann::json* value = present(key);
    if (!value)
        throw ApiError::badRequest(ErrorCode::MissingField, std::string("\"") + key + "\" is required.");
    if (!value->is_array() || value->size() > maxItems)
        refuse(key, "a list of at most " + std::to_string(maxItems) + " texts");
    std::vector<std::string> items;
    for (const auto& item : *value) {
        if (!item.is_string() || item.get_ref<const std::string&>().size() > maxLength ||
            !cleanText(item.get_ref<const std::string&>()))
            refuse(key, "a list of texts");
        items.push_back(item.get<std::string>());
    }
    return items;
}

} // namespace zserver
