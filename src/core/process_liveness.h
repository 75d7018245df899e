#pragma once

#include <QtGlobal>

// Whether a process of this machine still runs, for telling the leftovers of a process that
// is gone from the files of one that is still at work.
class ProcessLiveness {
public:
    // True while the process exists (also when it belongs to someone else); a process id that
    // was handed out again after its owner ended counts as running, which errs on keeping.
    static bool isRunning(qint64 pid);
    static qint64 currentPid();
};
