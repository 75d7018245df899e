#include "data/core/record_store/record_fields.h"

#include "data/core/record_store/record_store_error.h"

#include <string>

namespace {

[[noreturn]] void fieldError(const char* recordName, uint8_t number, const char* problem) {
    throw RecordStoreError(std::string(recordName) + ": field " + std::to_string(number) + " " + problem);
}

} // namespace

void RecordFields::setOptionalText(uint8_t number, const std::optional<QString>& text) {
    set(number, text ? std::any(*text) : std::any());
}

QString RecordFields::requiredText(uint8_t number, const char* recordName) const {
    const auto it = m_fields.find(number);
    if (it == m_fields.end() || !it->second.has_value())
        fieldError(recordName, number, "is required but missing.");
    if (const auto* text = std::any_cast<QString>(&it->second))
        return *text;
    fieldError(recordName, number, "is not a text.");
}

std::optional<QString> RecordFields::optionalText(uint8_t number, const char* recordName) const {
    const auto it = m_fields.find(number);
    if (it == m_fields.end() || !it->second.has_value())
        return std::nullopt;
    if (const auto* text = std::any_cast<QString>(&it->second))
        return *text;
    fieldError(recordName, number, "is not a text.");
}
