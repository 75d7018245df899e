#pragma once

#include "bundles/bundle_list_query.h"
#include "bundles/bundle_row.h"

#include <optional>
#include <string>
#include <vector>

namespace zserver {

class SqlConnection;

// SQL of the bundles table. The counts of a folder are kept with it and follow its pictures
// (the schema's triggers), so a list reads its page through an index.
class BundleRepository {
public:
    explicit BundleRepository(SqlConnection& connection) : m_connection(connection) {}

    std::optional<BundleRow> findByName(const std::string& name);
    // Throws SqlConstraintError when the name is taken.
    void insert(const BundleRow& bundle);
    void rename(const std::string& id, const std::string& name, const std::string& time);
    void touch(const std::string& id, const std::string& time);
    void remove(const std::string& id);
    std::optional<BundleSummary> summary(const std::string& id);
    std::vector<BundleSummary> list(const BundleListQuery& query);

private:
    SqlConnection& m_connection;
};

} // namespace zserver
