#pragma once

#include <string>

namespace zserver {

// Where a server process finds what it shares with the other processes of one deployment. Empty
// fields keep everything in the data folder: DIR/zelmo.db and DIR/jwt-signing.key.
struct Deployment {
    // A PostgreSQL URI (Database::isPostgres).
    std::string database;
    // A signing key file every process is given (made by the operator; never created here, so
    // that processes starting together cannot make different keys).
    std::string signingKeyFile;
};

} // namespace zserver
