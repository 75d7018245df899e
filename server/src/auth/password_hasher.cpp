#include "auth/password_hasher.h"

#include "base/secure_random.h"
#include "base/test_secret_log.h"

#include <QList>
#include <openssl/evp.h>
#include <stdexcept>

namespace zserver {

namespace {

constexpr int KeyLength = 32;
constexpr int MaxStoredIterations = 10'000'000;

} // namespace

PasswordHasher::PasswordHasher(int iterations) : m_iterations(iterations) {}

QByteArray PasswordHasher::derive(const std::string& password, const QByteArray& salt, int iterations) {
    TestSecretLog::record(password);
    const WorkSlots::Held slot = m_slots.take();
    QByteArray key(KeyLength, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(password.data(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                          iterations, EVP_sha256(), KeyLength,
                          reinterpret_cast<unsigned char*>(key.data())) != 1)
        throw std::runtime_error("PBKDF2 derivation failed");
    return key;
}

std::string PasswordHasher::hash(const std::string& password) {
    const QByteArray salt = SecureRandom::bytes(16);
    const QByteArray key = derive(password, salt, m_iterations);
    return "pbkdf2-sha256$" + std::to_string(m_iterations) + "$" + salt.toBase64().toStdString() + "$" +
           key.toBase64().toStdString();
}

bool PasswordHasher::verify(const std::string& password, const std::string& stored) {
    const QList<QByteArray> parts = QByteArray::fromStdString(stored).split('$');
    if (parts.size() != 4 || parts[0] != "pbkdf2-sha256")
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > MaxStoredIterations)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2]);
    const QByteArray expected = QByteArray::fromBase64(parts[3]);
    if (salt.isEmpty() || expected.size() != KeyLength)
        return false;
    return SecureRandom::constantTimeEquals(derive(password, salt, iterations), expected);
}

void PasswordHasher::spendVerifyTime(const std::string& password) {
    static const QByteArray salt = SecureRandom::bytes(16);
    derive(password, salt, m_iterations);
}

} // namespace zserver
