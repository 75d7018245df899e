#include "data/utils/api_utils.h"

namespace {
// A value under "message" as text; servers sometimes send non-text messages.
std::optional<QString> messageText(const Json& object) {
    if (!object.is_object() || !object.contains("message") || object["message"].is_null())
        return std::nullopt;
    const Json& value = object["message"];
    return value.is_string() ? fromStd(value.get<std::string>()) : jsonText(value);
}

const Json* detailsOf(const Json& errors) {
    if (!errors.is_object())
        return nullptr;
    const auto it = errors.find("details");
    return it != errors.end() && it->is_object() ? &*it : nullptr;
}
} // namespace

QString ApiUtils::messageOf(const Json& errors) {
    if (const Json* details = detailsOf(errors))
        if (auto message = messageText(*details))
            return *message;
    return messageText(errors).value_or(QString());
}

QString ApiUtils::messageKeyOf(const Json& errors) {
    if (const Json* details = detailsOf(errors)) {
        const auto it = details->find("error");
        if (it != details->end() && !it->is_null())
            return QStringLiteral("apiError_") + (it->is_string() ? fromStd(it->get<std::string>()) : jsonText(*it));
    }
    return messageText(errors).value_or(QString());
}
