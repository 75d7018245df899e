#pragma once

namespace zserver {

// How the process's allocator hands memory back. Set once at start, before any thread runs.
class AllocatorSettings {
public:
    static void apply();
};

} // namespace zserver
