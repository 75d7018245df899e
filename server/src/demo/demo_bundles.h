#pragma once

namespace zserver {

class DemoFolderWriter;

// About 150 demo bundles changed over the last 90 days: most with a few pictures, some empty,
// some with 60; some pictures broken, some of those solved, some archived.
class DemoBundles {
public:
    static constexpr int Count = 150;
    static void seed(DemoFolderWriter& writer);
};

} // namespace zserver
