#include "users/user_field_rules.h"

#include "base/api_error.h"
#include "base/error_code.h"
#include "base/name_match.h"

#include <QString>
#include <algorithm>

namespace zserver {

namespace {

bool hasControlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

std::string UserFieldRules::username(const std::string& text) {
    const QString name = QString::fromStdString(NameMatch::nfc(text)).trimmed();
    if (name.isEmpty() || name.size() > MaxUsernameLength || NameMatch::hasInvisibleCharacter(name.toStdString()))
        throw ApiError::badRequest(ErrorCode::InvalidUsername,
                                   "A user name has 1 to 64 characters and no control or invisible characters.");
    return name.toStdString();
}

std::string UserFieldRules::password(const std::string& text) {
    if (text.empty() || text.size() > MaxPasswordBytes || text.find('\0') != std::string::npos)
        throw ApiError::badRequest(ErrorCode::InvalidPassword, "A password has 1 to 1024 bytes.");
    return text;
}

std::optional<std::string> UserFieldRules::email(const std::string& text) {
    const QString address = QString::fromStdString(text).trimmed();
    if (address.isEmpty())
        return std::nullopt;
    const qsizetype at = address.indexOf(u'@');
    const bool wellFormed = address.size() <= 254 && at > 0 && at == address.lastIndexOf(u'@') &&
                            at < address.size() - 1 && !hasControlCharacter(address) &&
                            std::none_of(address.begin(), address.end(), [](QChar c) { return c.isSpace(); });
    if (!wellFormed)
        throw ApiError::badRequest(ErrorCode::InvalidEmail, "The e-mail address is not valid.");
    return address.toStdString();
}

} // namespace zserver
