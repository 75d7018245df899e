#include "base/name_match.h"

#include <QList>
#include <QString>
#include <algorithm>

namespace zserver {

namespace {

bool invisible(char32_t c) {
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

QString nfcOf(const std::string& name) {
    return QString::fromStdString(name).normalized(QString::NormalizationForm_C);
}

} // namespace

std::string NameMatch::nfc(const std::string& name) {
    return nfcOf(name).toStdString();
}

bool NameMatch::hasInvisibleCharacter(const std::string& name) {
    const auto codePoints = QString::fromStdString(name).toUcs4();
    return std::any_of(codePoints.begin(), codePoints.end(), [](uint c) { return invisible(char32_t(c)); });
}

std::string NameMatch::similarityKey(const std::string& name) {
    const auto codePoints = nfcOf(name).toUcs4();
    std::u32string visible;
    for (const uint c : codePoints)
        if (!invisible(char32_t(c)))
            visible.push_back(char32_t(c));
    return QString::fromUcs4(visible.data(), qsizetype(visible.size()))
        .normalized(QString::NormalizationForm_C)
        .toCaseFolded()
        .toStdString();
}

std::string NameMatch::signInKey(const std::string& name) {
    return nfcOf(name).toCaseFolded().toStdString();
}

} // namespace zserver
