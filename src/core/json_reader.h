#pragma once

#include "core/decode_error.h"
#include "core/json.h"

#include <optional>

// Typed reads of a JSON object's members that raise DecodeError on a shape mismatch: a
// required member must be present with the type; an optional one may be missing or null.
class JsonReader {
public:
    explicit JsonReader(const Json& object, const char* what) : m_object(object), m_what(what) {
        if (!object.is_object())
            fail("is not an object");
    }

    QString requiredString(const char* key) const {
        const Json* value = find(key);
        if (!value || !value->is_string())
            fail(std::string("needs the text \"") + key + "\"");
        return fromStd(value->get<std::string>());
    }
    std::optional<QString> optionalString(const char* key) const {
        const Json* value = find(key);
        if (!value || value->is_null())
            return std::nullopt;
        if (!value->is_string())
            fail(std::string("has a non-text \"") + key + "\"");
        return fromStd(value->get<std::string>());
    }
    std::optional<bool> optionalBool(const char* key) const {
        const Json* value = find(key);
        if (!value || value->is_null())
            return std::nullopt;
        if (!value->is_boolean())
            fail(std::string("has a non-boolean \"") + key + "\"");
        return value->get<bool>();
    }
    std::optional<qint64> optionalInt(const char* key) const {
        const Json* value = find(key);
        if (!value || value->is_null())
            return std::nullopt;
        if (!value->is_number_integer())
            fail(std::string("has a non-integer \"") + key + "\"");
        return value->get<qint64>();
    }
    qint64 requiredInt(const char* key) const {
        const auto value = optionalInt(key);
        if (!value)
            fail(std::string("needs the integer \"") + key + "\"");
        return *value;
    }
    bool requiredBool(const char* key) const {
        const auto value = optionalBool(key);
        if (!value)
            fail(std::string("needs the boolean \"") + key + "\"");
        return *value;
    }
    const Json* find(const char* key) const {
        const auto it = m_object.find(key);
        return it == m_object.end() ? nullptr : &*it;
    }

private:
    [[noreturn]] void fail(const std::string& problem) const { throw DecodeError(std::string(m_what) + " " + problem); }

    const Json& m_object;
    const char* m_what;
};

inline Json toJson(const std::optional<QString>& text) { return text ? Json(toStd(*text)) : Json(); }
inline Json toJson(const std::optional<bool>& flag) { return flag ? Json(*flag) : Json(); }
