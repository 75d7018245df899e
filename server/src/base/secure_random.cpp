#include "base/secure_random.h"

#include <QRandomGenerator>

namespace zserver {

QByteArray SecureRandom::bytes(int count) {
    QByteArray out(count, Qt::Uninitialized);
    auto* generator = QRandomGenerator::system();
    for (int i = 0; i < count; ++i)
        out[i] = char(generator->bounded(256));
    return out;
}

std::string SecureRandom::hexId() {
    return bytes(16).toHex().toStdString();
}

std::string SecureRandom::password(int length) {
    static constexpr char Alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    constexpr int Size = int(sizeof(Alphabet)) - 1;
    std::string out;
    auto* generator = QRandomGenerator::system();
    for (int i = 0; i < length; ++i)
        out.push_back(Alphabet[generator->bounded(Size)]);
    return out;
}

bool SecureRandom::constantTimeEquals(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace zserver
