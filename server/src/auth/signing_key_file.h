#pragma once

#include <QByteArray>
#include <string>

namespace zserver {

// The token signing key, made at the first start as DIR/jwt-signing.key (mode 0600) and read
// at every later start. A key file that others can read is narrowed back to 0600.
class SigningKeyFile {
public:
    static QByteArray loadOrCreate(const std::string& dataDir);
    // A key file the operator made for several server processes (the same base64 text); it must
    // exist, since processes that each made one would not accept each other's tokens.
    static QByteArray load(const std::string& path);
};

} // namespace zserver
