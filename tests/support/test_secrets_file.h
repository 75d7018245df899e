#pragma once

#include <QString>
#include <QStringList>

namespace test_support {

// The file named by ZELMO_TEST_SECRETS_FILE collects every secret a test run handles -- the
// reference server adds the passwords it is given or makes and the tokens it issues, test
// helpers add what they type into password fields -- so that the secrets check can look for
// them in the logs. Without the variable, recording does nothing.
class TestSecretsFile {
public:
    static constexpr const char* variable = "ZELMO_TEST_SECRETS_FILE";

    static void record(const QString& secret);
    // The recorded secrets, each once, in the order first recorded.
    static QStringList read(const QString& path);
};

} // namespace test_support
