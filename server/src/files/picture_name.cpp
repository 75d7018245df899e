#include "files/picture_name.h"

#include <QString>

namespace zserver {

namespace {

// Longer "extensions" are part of the stem when a name has to be cut.
constexpr qsizetype MaxKeptExtension = 16;

qsizetype extensionStart(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 && name.size() - dot <= MaxKeptExtension ? dot : name.size();
}

// Cuts the stem, code point by code point, until the whole name fits MaxBytes.
QString fitted(const QString& name) {
    if (name.toUtf8().size() <= PictureName::MaxBytes)
        return name;
    const qsizetype split = extensionStart(name);
    const QString extension = name.mid(split);
    QString stem = name.left(split);
    const qsizetype budget = PictureName::MaxBytes - extension.toUtf8().size();
    while (!stem.isEmpty() && stem.toUtf8().size() > budget) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem + extension;
}

} // namespace

std::string PictureName::lastComponent(const std::string& uploadedName) {
    // Decoding replaces bytes that are not UTF-8, so the name can always be written as JSON.
    const QString name = QString::fromStdString(uploadedName);
    QString last = name.mid(std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
    last.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return last.toStdString();
}

std::string PictureName::fromUpload(const std::string& uploadedName, const std::string& format) {
    QString name = QString::fromStdString(lastComponent(uploadedName));
    qsizetype dots = 0;
    while (dots < name.size() && name[dots] == u'.')
        ++dots;
    name.remove(0, dots);
    if (name.isEmpty())
        return format == "jpeg" ? "picture.jpg" : "picture.png";
    return fitted(name).toStdString();
}

std::string PictureName::numbered(const std::string& name, int n) {
    const QString text = QString::fromStdString(name);
    const qsizetype dot = text.lastIndexOf(u'.');
    const QString stem = dot > 0 ? text.left(dot) : text;
    const QString extension = dot > 0 ? text.mid(dot) : QString();
    return (stem + QStringLiteral(" (%1)").arg(n) + extension).toStdString();
}

} // namespace zserver
