#include "base/folded_text.h"

#include <QString>

namespace zserver {

std::string FoldedText::of(const std::string& text) {
    return of(text.data(), text.size());
}

std::string FoldedText::of(const char* text, std::size_t size) {
    return QString::fromUtf8(text, qsizetype(size)).toCaseFolded().toStdString();
}

} // namespace zserver
