#pragma once

#include <QByteArray>
#include <string>

namespace zserver {

// Randomness from the operating system's generator, for everything an attacker must not guess:
// salts, keys, token ids, stored file names and generated passwords.
class SecureRandom {
public:
    static QByteArray bytes(int count);
    // 32 lowercase hex digits (128 bits).
    static std::string hexId();
    // A password of `length` characters from letters and digits without look-alikes (I, O, l, 0, 1).
    static std::string password(int length);
    // Equality that takes the same time wherever the first difference lies.
    static bool constantTimeEquals(const QByteArray& a, const QByteArray& b);
};

} // namespace zserver
