#include "base/open_file_limit.h"

#include <sys/resource.h>

namespace zserver {

long OpenFileLimit::raiseToHard() {
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0)
        return 0;
    if (files.rlim_cur < files.rlim_max) {
        rlimit raised = files;
        raised.rlim_cur = files.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            files = raised;
    }
    return files.rlim_cur == RLIM_INFINITY ? -1 : long(files.rlim_cur);
}

} // namespace zserver
