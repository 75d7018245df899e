#include "data/core/network/form_data.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <memory>
#include <stdexcept>

namespace {
// A name inside a quoted header parameter: quotes and line breaks would end the parameter
// or the header, so they travel percent-encoded as browsers send them.
QByteArray quotedParameter(const QString& text) {
    QByteArray bytes = text.toUtf8();
    bytes.replace('\r', "%0D").replace('\n', "%0A").replace('"', "%22");
    return '"' + bytes + '"';
}

std::runtime_error unreadable(const QString& path, const QFile& file) {
    return std::runtime_error(
        QStringLiteral("cannot read the file %1: %2").arg(path, file.errorString()).toStdString());
}
} // namespace

void FormData::addField(const QString& name, const QString& value) {
    m_parts.append(Part{name, value, {}, {}, {}});
}

void FormData::addFile(const QString& name, const QString& filePath, const QByteArray& contentType,
                       const QString& fileName) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw unreadable(filePath, file);
    m_parts.append(
        Part{name, {}, filePath, fileName.isEmpty() ? QFileInfo(filePath).fileName() : fileName, contentType});
}

QHttpMultiPart* FormData::toMultiPart() const {
    auto multiPart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const Part& part : m_parts) {
        QHttpPart httpPart;
        QByteArray disposition = "form-data; name=" + quotedParameter(part.name);
        if (part.isFile()) {
            disposition += "; filename=" + quotedParameter(part.fileName);
            httpPart.setHeader(QNetworkRequest::ContentTypeHeader, part.contentType);
            auto* file = new QFile(part.filePath, multiPart.get());
            if (!file->open(QIODevice::ReadOnly))
                throw unreadable(part.filePath, *file);
            httpPart.setBodyDevice(file);
        } else {
            httpPart.setBody(part.value.toUtf8());
        }
        httpPart.setRawHeader("Content-Disposition", disposition);
        multiPart->append(httpPart);
    }
    return multiPart.release();
}

QString FormData::toString() const {
    QStringList names;
    for (const Part& part : m_parts)
        names << (part.isFile() ? part.name + QStringLiteral(": ") + part.fileName : part.name);
    return QStringLiteral("FormData(%1)").arg(names.join(QStringLiteral(", ")));
}
