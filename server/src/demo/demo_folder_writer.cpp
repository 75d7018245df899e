#include "demo/demo_folder_writer.h"

#include "bundles/bundle_repository.h"
#include "bundles/picture_repository.h"
#include "db/database.h"
#include "db/sql_transaction.h"
#include "files/file_repository.h"
#include "files/picture_storage.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace zserver {

void DemoFolderWriter::write(const BundleRow& folder, std::vector<Picture> pictures) {
    {
        // A seeding run that was cut short is resumed: folders already written are kept.
        auto connection = m_database.acquire();
        if (BundleRepository(*connection).findByName(folder.name))
            return;
    }
    std::vector<FileRow> files(pictures.size());
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto draw = [&] {
        try {
            for (std::size_t i = next++; i < pictures.size(); i = next++)
                files[i] = m_storage.store(DemoPictures::render(pictures[i].recipe).toStdString());
        } catch (...) {
            std::lock_guard lock(failureMutex);
            failure = std::current_exception();
            next = pictures.size();
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < threads && t < pictures.size(); ++t)
        workers.emplace_back(draw);
    draw();
    for (auto& worker : workers)
        worker.join();
    if (failure) {
        for (const FileRow& file : files)
            if (!file.id.empty())
                m_storage.discard(file);
        std::rethrow_exception(failure);
    }

    auto connection = m_database.acquire();
    SqlTransaction transaction(*connection);
    BundleRepository(*connection).insert(folder);
    FileRepository fileRows(*connection);
    PictureRepository pictureRows(*connection);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        fileRows.insert(files[i]);
        PictureRow row = pictures[i].row;
        row.bundleId = folder.id;
        row.fileId = files[i].id;
        pictureRows.append(row);
    }
    transaction.commit();
}

} // namespace zserver
