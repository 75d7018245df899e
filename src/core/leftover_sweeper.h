#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// What a run that was killed or crashed leaves behind, removed at the next start before any
// store is written: the private temporary folders of processes that no longer run
// (PrivateTempFolder), the download work files they noted (PartFileRegister), and the work
// files of interrupted write-then-rename saves next to the stores' files. Nothing that does not
// carry one of our names is touched.
class LeftoverSweeper {
public:
    // A folder where a store writes under a work name and renames it over the real file.
    struct WorkFiles {
        QString folder;
        // The whole name of a work file left by an interrupted save (anchored by the sweep).
        QRegularExpression leftoverName;
        // A QLockFile the store takes in the folder (its file name), or empty: removed only
        // when its owner is gone, which QLockFile itself tells.
        QString lockFileName;
    };
    struct Places {
        QString tempRoot;
        QString partNotes;
        QList<WorkFiles> workFiles;
    };

    // Gives the paths removed. Only safe while no other instance of the program writes the
    // stores, that is after the single-instance check.
    static QStringList sweep(const Places& places);
    static QStringList sweepTempFolders(const QString& root);
    static QStringList sweepWorkFiles(const WorkFiles& place);
};
