#include "files/picture_name.h"

#include <QString>

namespace zserver {

namespace {

constexpr int MaxStemLength = 100;

bool allowed(QChar c) {
    return c.isLetterOrNumber() || c == u' ' || c == u'.' || c == u'_' || c == u'-' || c == u'(' ||
           c == u')' || c == u'+';
}

} // namespace

std::string PictureName::fromUpload(const std::string& uploadedName, const std::string& format) {
    QString name = QString::fromStdString(uploadedName);
    name = name.mid(std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
    QString clean;
    for (QChar c : name)
        clean.append(allowed(c) ? c : QChar(u'_'));
    while (!clean.isEmpty() && (clean.front() == u'.' || clean.front().isSpace()))
        clean.remove(0, 1);
    clean = clean.trimmed();

    const qsizetype dot = clean.lastIndexOf(u'.');
    QString stem = dot > 0 ? clean.left(dot) : clean;
    const QString extension = dot > 0 ? clean.mid(dot + 1).toLower() : QString();
    const bool extensionFits =
        format == "jpeg" ? (extension == u"jpg" || extension == u"jpeg") : extension == u"png";
    stem = stem.left(MaxStemLength).trimmed();
    if (stem.isEmpty())
        stem = QStringLiteral("picture");
    const QString suffix =
        extensionFits ? clean.mid(dot + 1) : QString::fromLatin1(format == "jpeg" ? "jpg" : "png");
    return (stem + u'.' + suffix).toStdString();
}

std::string PictureName::numbered(const std::string& name, int n) {
    const QString text = QString::fromStdString(name);
    const qsizetype dot = text.lastIndexOf(u'.');
    const QString stem = dot > 0 ? text.left(dot) : text;
    const QString extension = dot > 0 ? text.mid(dot) : QString();
    return (stem + QStringLiteral(" (%1)").arg(n) + extension).toStdString();
}

} // namespace zserver
