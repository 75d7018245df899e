#pragma once

#include <QByteArray>
#include <string>

namespace zserver {

// The token signing key, made at the first start as DIR/jwt-signing.key (mode 0600) and read
// at every later start. A key file that others can read is narrowed back to 0600.
class SigningKeyFile {
public:
    static QByteArray loadOrCreate(const std::string& dataDir);
};

} // namespace zserver
