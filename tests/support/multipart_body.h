#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The parts of a multipart/form-data body, for checking what an upload sent.
struct MultipartBody {
    struct Part {
        QString name;
        QString fileName; // empty for a text field
        QByteArray contentType;
        QByteArray content;
    };

    // Empty when the content type carries no boundary or the body does not follow it.
    static QList<Part> parse(const QByteArray& body, const QByteArray& contentType);
};
