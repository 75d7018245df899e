#pragma once

#include <functional>
#include <memory>

class AuthorizedImageLoader;
class QApplication;

// What the benchmarks of the client's screens share: the client started as far as a screen
// needs it, the process's resident memory, and a bounded wait.
namespace test_support {

// Theme, settings in memory, English, the fonts, `pictures` as the image loader, the
// dependencies, and a supervisor signed in.
void startBenchClient(QApplication& application, std::shared_ptr<AuthorizedImageLoader> pictures);
// The process's resident memory, in MB (0 where it cannot be read).
double residentMb();
// Runs the event loop until `done` or `timeoutMs` passed; false on the timeout.
bool waitUntil(const std::function<bool()>& done, int timeoutMs);

} // namespace test_support
