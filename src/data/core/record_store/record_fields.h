#pragma once

#include <QString>
#include <any>
#include <cstdint>
#include <map>
#include <optional>

// The fields of one stored record by field number. An empty std::any is a field written
// as absent; a number that is not in the map is a field that was not written at all.
class RecordFields {
public:
    // A later value under the same number replaces the earlier one.
    void set(uint8_t number, std::any value) { m_fields[number] = std::move(value); }
    void setText(uint8_t number, const QString& text) { set(number, text); }
    void setOptionalText(uint8_t number, const std::optional<QString>& text);

    const std::map<uint8_t, std::any>& all() const { return m_fields; }
    qsizetype count() const { return qsizetype(m_fields.size()); }

    // The text of a field that must be present; throws naming the record otherwise.
    QString requiredText(uint8_t number, const char* recordName) const;
    // Missing and absent both give nullopt; a value of another type throws.
    std::optional<QString> optionalText(uint8_t number, const char* recordName) const;

private:
    std::map<uint8_t, std::any> m_fields;
};
