#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace test_support {

// Looks for secrets in log output and written files: the secrets it was given, and anything
// shaped like a JSON Web Token (two base64url parts that open with "eyJ", then a signature).
// Secrets shorter than `minimumLength` are not searched: they match too much by chance.
class SecretScanner {
public:
    static constexpr qsizetype minimumLength = 6;

    struct Finding {
        QString where;    // the log or file name
        qsizetype offset; // byte offset in it
        QString what;     // the secret's first characters, never the whole secret
        QString context;  // the line around it, with the secret masked
    };

    // False (and not searched) when too short.
    bool addSecret(const QString& secret);
    const QStringList& secrets() const { return m_secrets; }
    const QStringList& tooShort() const { return m_tooShort; }

    QList<Finding> scan(const QString& where, const QByteArray& content) const;
    // Every file under `folder` except those `skip` accepts (given the path relative to `folder`).
    QList<Finding> scanFolder(const QString& folder, const std::function<bool(const QString&)>& skip) const;

    static QString describe(const QList<Finding>& findings);

private:
    QStringList m_secrets;
    QStringList m_tooShort;
};

} // namespace test_support
