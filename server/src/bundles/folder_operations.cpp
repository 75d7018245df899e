#include "bundles/folder_operations.h"

#include "base/api_error.h"
#include "base/error_code.h"
#include "base/iso_time.h"
#include "bundles/bundle_names.h"
#include "bundles/bundle_repository.h"
#include "bundles/picture_repository.h"
#include "db/database.h"
#include "db/sql_transaction.h"
#include "files/file_repository.h"
#include "files/file_store.h"

#include <vector>

namespace zserver {

BundleRow FolderOperations::require(SqlConnection& connection, const std::string& name,
                                    BundleRow::Kind kind) {
    auto bundle = BundleRepository(connection).findByName(name);
    if (bundle && bundle->kind == kind)
        return *bundle;
    if (kind == BundleRow::Kind::Workflow)
        throw ApiError::notFound(ErrorCode::WorkflowNotFound, "The workflow does not exist.");
    throw ApiError::notFound(ErrorCode::BundleNotFound, "The bundle does not exist.");
}

void FolderOperations::rename(const std::string& name, const std::string& newName, BundleRow::Kind kind) {
    BundleNames::check(newName);
    if (BundleNames::kindOf(newName) != kind)
        throw ApiError::badRequest(ErrorCode::InvalidName,
                                   kind == BundleRow::Kind::Workflow
                                       ? "A workflow name must start with ARBEITSABLAUF."
                                       : "A bundle name must not start with ARBEITSABLAUF.");
    auto connection = m_database.acquire();
    SqlTransaction transaction(*connection);
    const BundleRow bundle = require(*connection, name, kind);
    if (newName == name)
        return;
    try {
        BundleRepository(*connection).rename(bundle.id, newName, IsoTime::now());
    } catch (const SqlConstraintError&) {
        throw ApiError::conflict(ErrorCode::NameTaken, "This name is already taken.");
    }
    transaction.commit();
}

void FolderOperations::remove(const std::string& name, BundleRow::Kind kind) {
    std::vector<FileRow> files;
    {
        auto connection = m_database.acquire();
        SqlTransaction transaction(*connection);
        const BundleRow bundle = require(*connection, name, kind);
        FileRepository fileRows(*connection);
        const auto pictures = PictureRepository(*connection).ofBundle(bundle.id);
        for (const PictureRow& picture : pictures)
            if (auto file = fileRows.find(picture.fileId))
                files.push_back(*file);
        BundleRepository(*connection).remove(bundle.id);
        for (const FileRow& file : files)
            fileRows.remove(file.id);
        transaction.commit();
    }
    for (const FileRow& file : files)
        m_files.remove(file);
}

} // namespace zserver
