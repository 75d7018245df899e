#pragma once

#include <QString>
#include <cstdint>
#include <variant>

// A key in a box: an integer the store assigns, or a text of at most 255 UTF-8 bytes.
// Integer keys order before text keys, each kind in its natural order.
using BoxKey = std::variant<uint32_t, QString>;

inline QString boxKeyText(const BoxKey& key) {
    if (const auto* number = std::get_if<uint32_t>(&key))
        return QString::number(*number);
    return QLatin1Char('"') + std::get<QString>(key) + QLatin1Char('"');
}
