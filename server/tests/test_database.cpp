#include "test_database.h"

#include "base/secure_random.h"
#include "db/pg_connection.h"

#include <QString>

namespace {

std::string cluster() {
    return qEnvironmentVariable("ZELMO_TEST_POSTGRES").toStdString();
}

} // namespace

bool TestDatabase::postgres() {
    return !qEnvironmentVariableIsEmpty("ZELMO_TEST_POSTGRES");
}

TestDatabase::TestDatabase(const TestDatabase* sharing) {
    if (!postgres())
        return;
    if (sharing) {
        m_location = sharing->m_location;
        return;
    }
    // Made of hexadecimal digits only, so it needs no quoting.
    m_name = "zt_" + zserver::SecureRandom::hexId();
    zserver::PgConnection maintenance(cluster() + "/postgres");
    maintenance.execConstant(("CREATE DATABASE " + m_name).c_str());
    m_location = cluster() + "/" + m_name;
}

TestDatabase::~TestDatabase() {
    if (m_name.empty())
        return;
    try {
        zserver::PgConnection maintenance(cluster() + "/postgres");
        maintenance.execConstant(("DROP DATABASE " + m_name + " WITH (FORCE)").c_str());
    } catch (...) {
        // The cluster goes with its folder at the end of the run.
    }
}
