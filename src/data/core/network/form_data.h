#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QHttpMultiPart;

// A multipart form: text fields and files, in the order they were added. Files are
// streamed from disk when the form is sent, and every send opens them afresh, so the same
// form can be sent again (the fallback to the public server repeats a request).
class FormData {
public:
    struct Part {
        QString name;
        QString value;    // a text field's value
        QString filePath; // a file part's local path; empty for a text field
        QString fileName; // the file name sent with a file part
        QByteArray contentType;

        bool isFile() const { return !filePath.isEmpty(); }
    };

    void addField(const QString& name, const QString& value);
    // Checks now that the file can be read, so an unreadable file fails the operation before
    // anything is sent (throws std::runtime_error). The part's file name is `fileName`, or the
    // last component of the path when that is empty.
    void addFile(const QString& name, const QString& filePath,
                 const QByteArray& contentType = QByteArrayLiteral("application/octet-stream"),
                 const QString& fileName = QString());

    const QList<Part>& parts() const { return m_parts; }

    // A new multipart body with freshly opened files, owned by the caller. Throws
    // std::runtime_error when a file can no longer be read.
    QHttpMultiPart* toMultiPart() const;

    // Names only, never contents: "FormData(id, file: a.jpg, file: b.jpg)".
    QString toString() const;

private:
    QList<Part> m_parts;
};
