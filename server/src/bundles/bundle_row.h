#pragma once

#include <string>

namespace zserver {

// A folder of pictures: a bundle, or a workflow (whose pictures are its steps).
struct BundleRow {
    enum class Kind { Bundle, Workflow };

    std::string id;
    std::string name;
    Kind kind = Kind::Bundle;
    std::string createdAt;
    std::string updatedAt;
};

// A bundle with the counts its pictures give it. The database keeps them with the folder and
// updates them in the same transaction as every write of a picture.
struct BundleSummary {
    BundleRow bundle;
    int count = 0;         // pictures not in the archive
    int broken = 0;        // of those, marked broken
    int openBroken = 0;    // of those, not yet solved
    int trashed = 0;       // pictures in the archive
    int completeSteps = 0; // pictures with a title and a description (workflows)

    bool isSolved() const { return broken > 0 && openBroken == 0; }
    bool isCompletedWorkflow() const { return count > 0 && completeSteps == count; }
};

} // namespace zserver
