#pragma once

#include <QString>
#include <optional>

// The names of the program's private temporary folders: "<temp>/zelmo-<pid>-XXXXXX". The owner's
// process id in the name lets a later start remove the folders of a process that was killed,
// and keeps its hands off those of a process that still runs.
class PrivateTempFolder {
public:
    // A template for QTemporaryDir in the system's temporary folder.
    static QString pathTemplate();
    // The owning process of a folder name; nothing when the name is not one of ours.
    static std::optional<qint64> ownerOf(const QString& folderName);
};
