#pragma once

#include <QString>
#include <QStringList>

// Downloads write into the user's chosen folder under a hidden work name (".<something>.part")
// and rename the finished file into place. While such a work file exists it is noted here,
// one small note per file named after the writing process, so that a start after a crash or a
// kill can remove the work files that process left wherever the user had sent them.
class PartFileRegister {
public:
    // The program's data folder + "/pending".
    static QString defaultFolder();
    // A name a download's work file must have to be noted (and so to be removed later).
    static bool isPartFileName(const QString& fileName);

    explicit PartFileRegister(QString folder = defaultFolder());

    const QString& folder() const { return m_folder; }

    // Notes a work file before it is created. Gives the id to drop the note with; empty when
    // the path is no work file's or the note cannot be written (the download goes on, unnoted).
    QString note(const QString& partPath) const;
    // The work file is gone (renamed into place or removed): forgets it.
    void drop(const QString& id) const;
    // Removes the work files noted by processes that no longer run, then their notes. Gives
    // the work files removed.
    QStringList sweep() const;

private:
    QString m_folder;
};
