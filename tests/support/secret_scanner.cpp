#include "support/secret_scanner.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace test_support {

namespace {
QString masked(const QString& secret) {
    return secret.left(4) + QStringLiteral("… (%1 characters)").arg(secret.size());
}

// The line the secret is on, the secret itself replaced, short enough to print.
QString contextOf(const QByteArray& content, qsizetype offset, qsizetype length) {
    const qsizetype start = content.lastIndexOf('\n', offset) + 1;
    qsizetype end = content.indexOf('\n', offset + length);
    if (end < 0)
        end = content.size();
    QString line = QString::fromUtf8(content.mid(start, offset - start)) + QStringLiteral("<secret>") +
                   QString::fromUtf8(content.mid(offset + length, end - offset - length));
    if (line.size() > 240)
        line = line.left(240) + QStringLiteral("…");
    return line;
}

bool overlaps(const QList<SecretScanner::Finding>& findings, const QString& where, qsizetype offset) {
    for (const SecretScanner::Finding& finding : findings)
        if (finding.where == where && finding.offset <= offset && offset < finding.offset + 8)
            return true;
    return false;
}
} // namespace

bool SecretScanner::addSecret(const QString& secret) {
    if (secret.size() < minimumLength) {
        if (!secret.isEmpty() && !m_tooShort.contains(secret))
            m_tooShort << secret;
        return false;
    }
    if (!m_secrets.contains(secret))
        m_secrets << secret;
    return true;
}

QList<SecretScanner::Finding> SecretScanner::scan(const QString& where, const QByteArray& content) const {
    QList<Finding> findings;
    for (const QString& secret : m_secrets) {
        const QByteArray needle = secret.toUtf8();
        for (qsizetype at = content.indexOf(needle); at >= 0; at = content.indexOf(needle, at + 1))
            findings << Finding{where, at, masked(secret), contextOf(content, at, needle.size())};
    }
    static const QRegularExpression jwt(QStringLiteral("eyJ[A-Za-z0-9_-]+\\.eyJ[A-Za-z0-9_-]+\\.[A-Za-z0-9_-]+"));
    // Latin-1 keeps one character per byte, so match positions are byte offsets.
    const QString text = QString::fromLatin1(content);
    for (auto it = jwt.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (overlaps(findings, where, match.capturedStart()))
            continue;
        findings << Finding{where, match.capturedStart(),
                            QStringLiteral("token-shaped text ") + masked(match.captured()),
                            contextOf(content, match.capturedStart(), match.capturedLength())};
    }
    return findings;
}

QList<SecretScanner::Finding> SecretScanner::scanFolder(const QString& folder,
                                                        const std::function<bool(const QString&)>& skip) const {
    QList<Finding> findings;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = root.relativeFilePath(path);
        if (skip && skip(relative))
            continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            findings << scan(relative, file.readAll());
    }
    return findings;
}

QString SecretScanner::describe(const QList<Finding>& findings) {
    QStringList lines;
    for (const Finding& finding : findings)
        lines << QStringLiteral("%1 at byte %2: %3\n    %4")
                     .arg(finding.where)
                     .arg(finding.offset)
                     .arg(finding.what, finding.context);
    return lines.join(u'\n');
}

} // namespace test_support
