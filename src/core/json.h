#pragma once

#include <QString>
#include <nlohmann/json.hpp>

#include <optional>

// Everything on the wire keeps its key order, so one ordered JSON type is used throughout.
using Json = nlohmann::ordered_json;

inline std::string toStd(const QString& text) { return text.toStdString(); }
inline QString fromStd(const std::string& text) { return QString::fromStdString(text); }

// Compact JSON text of a value; "null" for a null value.
inline QString jsonText(const Json& value) {
    return fromStd(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// The text under `key` of an object, when it is there and is a string.
inline std::optional<QString> jsonString(const Json& object, const char* key) {
    if (!object.is_object())
        return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return fromStd(it->get<std::string>());
}
