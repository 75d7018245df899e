#pragma once

namespace zserver {

// Every open connection costs a file descriptor, and the soft limit most systems start a
// service with (1024) would end the server's room for them long before its memory does.
class OpenFileLimit {
public:
    // Raises the soft limit to the hard one; returns the limit now in force (0 when unknown).
    static long raiseToHard();
};

} // namespace zserver
