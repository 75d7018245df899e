#pragma once

namespace zserver {

class DemoFolderWriter;

// Twelve demo workflows with 3 to 10 steps; every third one is completed (all steps have a
// title and a description), the others have steps still to describe.
class DemoWorkflows {
public:
    static void seed(DemoFolderWriter& writer);
};

} // namespace zserver
