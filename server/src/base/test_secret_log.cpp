#include "base/test_secret_log.h"

#include <QFile>
#include <QtGlobal>

#include <mutex>

namespace zserver {

void TestSecretLog::record(const std::string& secret) {
#ifndef ZELMO_SERVER_TEST_SECRET_LOG
    Q_UNUSED(secret);
#else
    static const QString path = qEnvironmentVariable("ZELMO_TEST_SECRETS_FILE");
    if (path.isEmpty() || secret.empty())
        return;
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(QByteArray::fromStdString(secret) + '\n');
#endif
}

} // namespace zserver
