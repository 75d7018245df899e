#pragma once

#include "core/leftover_sweeper.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// What the steps editor keeps of a step the user has not saved yet.
struct WorkflowStepDraft {
    QString title;
    QString description;
    QByteArray annotations; // the annotation editor's own state document

    bool operator==(const WorkflowStepDraft&) const = default;
};

// Drafts of unsaved steps on disk, so a crash or a kill does not lose the work. One file per
// step, keyed by the workflow's server name and the step's picture name (for a new step, the
// path of the file it was given). The file name is a hash of that key, so neither name ever
// becomes part of a path. Files are written atomically and readable by the owner only.
class WorkflowStepDraftStore {
public:
    // The program's data folder + "/drafts".
    static QString defaultFolder();

    explicit WorkflowStepDraftStore(QString folder = defaultFolder());

    const QString& folder() const { return m_folder; }
    // Where the draft of this step lives (whether or not it exists).
    QString pathFor(const QString& workflowName, const QString& stepKey) const;

    // False when the folder or the file could not be written.
    bool write(const QString& workflowName, const QString& stepKey, const WorkflowStepDraft& draft) const;
    // The draft of this step; nothing when there is none or it cannot be read (a file of
    // another key under the same hash, or a damaged one, counts as none).
    std::optional<WorkflowStepDraft> read(const QString& workflowName, const QString& stepKey) const;
    void remove(const QString& workflowName, const QString& stepKey) const;

    // The keys of the steps that have a draft under this workflow.
    QStringList stepsWithDrafts(const QString& workflowName) const;
    // Files every draft of workflow `from` under `to` (it was renamed), replacing a draft of the
    // same step there. False when one could not be written anew: that one stays under `from`.
    bool moveWorkflow(const QString& from, const QString& to) const;
    // Removes every draft of the workflow (it is gone from the server).
    void removeWorkflow(const QString& workflowName) const;
    // The work files an interrupted write leaves next to the drafts.
    LeftoverSweeper::WorkFiles leftovers() const;

private:
    QString m_folder;
};
