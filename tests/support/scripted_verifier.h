#pragma once

#include "core/installer/installer_verifier.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

namespace test_support {

// A verifier that answers as told and remembers each file it was asked about, with the bytes
// that file held at that moment.
class ScriptedVerifier final : public InstallerVerifier {
public:
    explicit ScriptedVerifier(bool trusts) : m_trusts(trusts) {}
    InstallerVerdict verify(const std::filesystem::path& installer) const override {
        const QString path = QString::fromStdU16String(installer.u16string());
        asked << path;
        QFile file(path);
        bytesSeen = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return {.trusted = m_trusts, .reason = m_trusts ? std::string() : std::string("scripted refusal")};
    }
    mutable QStringList asked;
    mutable QByteArray bytesSeen;

private:
    bool m_trusts;
};

} // namespace test_support
