#pragma once

#include <QString>
#include <QStringList>

#include <compare>
#include <optional>

// A version made of dot-separated decimal numbers ("1.4.2"). Versions compare number by
// number from the left, a missing number counting as 0, so 1.10.0 is newer than 1.9.1 and 1.2
// equals 1.2.0. Numbers of any length compare correctly (no integer overflow).
class VersionNumber {
public:
    // Absent unless `text` is one or more groups of ASCII digits joined by single dots, with no
    // sign, space or other character, and at most `maximumLength` characters long.
    static std::optional<VersionNumber> parse(const QString& text);

    // The text as it was parsed; only digits and dots, so it is safe in a file name.
    const QString& text() const { return m_text; }

    std::strong_ordering operator<=>(const VersionNumber& other) const;
    bool operator==(const VersionNumber& other) const { return (*this <=> other) == 0; }

    static constexpr qsizetype maximumLength = 64;

private:
    explicit VersionNumber(QString text, QStringList numbers)
        : m_text(std::move(text)), m_numbers(std::move(numbers)) {}

    QString m_text;
    QStringList m_numbers; // without leading zeros, "0" for zero
};
