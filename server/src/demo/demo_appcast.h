#pragma once

#include <string>

namespace zserver {

// The demo update feed: DIR/appcast/versions.json announcing the version this server was built
// with on both channels, so a client of the same build finds no update. An existing file is
// left alone.
class DemoAppcast {
public:
    static void write(const std::string& dataDir);
};

} // namespace zserver
