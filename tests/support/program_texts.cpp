#include "support/program_texts.h"

#include <QFile>
#include <QRegularExpression>

namespace program_texts {

namespace {
QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}
} // namespace

QString projectVersion() {
    static const QRegularExpression pattern(QStringLiteral(R"(project\(ZelmoDesktop\s+VERSION\s+([0-9.]+))"));
    return pattern.match(readText(QStringLiteral(ZELMO_SOURCE_DIR "/CMakeLists.txt"))).captured(1);
}

QStringList namesMissingFromManualPage(const QString& helpText, const QString& program) {
    QString page = readText(QStringLiteral(ZELMO_SOURCE_DIR "/packaging/linux/%1.1").arg(program));
    // roff writes a hyphen as \- and switches fonts with \fB, \fI, \fR.
    page.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    page.remove(QRegularExpression(QStringLiteral(R"(\\f[BIRP])")));
    static const QRegularExpression name(
        QStringLiteral(R"((?<![\w-])(--?[a-z][a-z-]*|[A-Z][A-Z0-9]*_[A-Z0-9_]+))"));
    QStringList missing;
    for (auto it = name.globalMatch(helpText); it.hasNext();) {
        const QString found = it.next().captured(1);
        const QRegularExpression inPage(
            QStringLiteral(R"((?<![\w-])%1(?![\w-]))").arg(QRegularExpression::escape(found)));
        if (!page.contains(inPage) && !missing.contains(found))
            missing << found;
    }
    return missing;
}

} // namespace program_texts
