#include "support/test_secrets_file.h"

#include <QFile>
#include <QSet>

namespace test_support {

void TestSecretsFile::record(const QString& secret) {
    const QString path = qEnvironmentVariable(variable);
    if (path.isEmpty() || secret.isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(secret.toUtf8() + '\n');
}

QStringList TestSecretsFile::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList secrets;
    QSet<QString> seen;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString secret = QString::fromUtf8(line);
        if (!secret.isEmpty() && !seen.contains(secret)) {
            seen.insert(secret);
            secrets << secret;
        }
    }
    return secrets;
}

} // namespace test_support
