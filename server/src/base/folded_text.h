#pragma once

#include <string>

namespace zserver {

// Unicode case folding of UTF-8 text: the key that names, searches and the name order compare,
// so that "Öl", "ÖL" and "öl" are the same.
class FoldedText {
public:
    static std::string of(const std::string& text);
    static std::string of(const char* text, std::size_t size);
};

} // namespace zserver
