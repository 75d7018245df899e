#pragma once

#include <QString>

// The work file a PDF download streams into ("." + the final name + ".part", beside where the
// PDF goes), so the reply never sits in memory whole and the final name only ever appears
// complete. Removed when this goes, unless it was moved into place.
class StreamedPdf {
public:
    StreamedPdf(const QString& directory, const QString& finalName);
    ~StreamedPdf();
    StreamedPdf(const StreamedPdf&) = delete;
    StreamedPdf& operator=(const StreamedPdf&) = delete;

    // The work file's path, known before it exists (to note it first).
    static QString pathFor(const QString& directory, const QString& finalName);

    const QString& path() const { return m_path; }
    // The file begins like a PDF; a proxy's or a login page's HTML also comes with a success.
    bool isPdf() const;
    // Renames the work file to `target`, never replacing a file there. False when that failed.
    bool moveTo(const QString& target);

private:
    QString m_path;
    bool m_moved = false;
};
