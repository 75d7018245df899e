#pragma once

#include "bundles/bundle_row.h"

#include <string>

namespace zserver {

class Database;
class FileStore;
class SqlConnection;

// What bundles and workflows share: finding one by name, renaming and deleting it.
class FolderOperations {
public:
    FolderOperations(Database& database, const FileStore& files) : m_database(database), m_files(files) {}

    // The folder of that name and kind, or a 404 ApiError (bundle_not_found / workflow_not_found).
    static BundleRow require(SqlConnection& connection, const std::string& name, BundleRow::Kind kind);

    // The new name must be free and keep the kind (a workflow keeps its prefix, a bundle never
    // gets it).
    void rename(const std::string& name, const std::string& newName, BundleRow::Kind kind);
    // Removes the folder, its pictures and their files.
    void remove(const std::string& name, BundleRow::Kind kind);

private:
    Database& m_database;
    const FileStore& m_files;
};

} // namespace zserver
