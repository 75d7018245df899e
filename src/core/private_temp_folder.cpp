#include "core/private_temp_folder.h"

#include "core/process_liveness.h"

#include <QDir>
#include <QRegularExpression>

QString PrivateTempFolder::pathTemplate() {
    return QDir::tempPath() + QStringLiteral("/zelmo-%1-XXXXXX").arg(ProcessLiveness::currentPid());
}

std::optional<qint64> PrivateTempFolder::ownerOf(const QString& folderName) {
    // QTemporaryDir replaces the six X with letters and digits.
    static const QRegularExpression pattern(QStringLiteral("^zelmo-([1-9][0-9]{0,9})-[A-Za-z0-9]{6}$"));
    const QRegularExpressionMatch match = pattern.match(folderName);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toLongLong();
}
