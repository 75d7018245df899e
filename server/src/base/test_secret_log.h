#pragma once

#include <string>

namespace zserver {

// For the client's test suite only: when ZELMO_TEST_SECRETS_FILE names a file, every password
// the server is given or makes and every token it issues is appended to it, one per line, so
// that a test can prove none of them turns up in the client's logs. Without the variable
// nothing is written anywhere, and a server built without the test suite never writes.
class TestSecretLog {
public:
    static void record(const std::string& secret);
};

} // namespace zserver
