#include "files/orphan_sweeper.h"

#include "db/database.h"
#include "files/file_repository.h"
#include "files/file_store.h"
#include "files/running_uploads.h"

#include <QDebug>
#include <filesystem>
#include <vector>

namespace zserver {

namespace fs = std::filesystem;

namespace {

// Files are looked up in batches, so that a large folder holds a database connection briefly.
constexpr std::size_t LookupsAtATime = 500;

std::chrono::system_clock::time_point modifiedAt(const fs::directory_entry& entry, std::error_code& error) {
    const auto written = entry.last_write_time(error);
    return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        fs::file_time_type::clock::to_sys(written));
}

} // namespace

OrphanSweeper::OrphanSweeper(Database& database, const FileStore& files, const RunningUploads& running,
                             std::chrono::seconds interval)
    : m_database(database), m_files(files), m_running(running), m_interval(interval) {}

OrphanSweeper::~OrphanSweeper() {
    stop();
}

int OrphanSweeper::sweepOnce() {
    auto cutoff = std::chrono::system_clock::now() - std::chrono::seconds(1);
    if (const auto oldest = m_running.oldestStart())
        cutoff = std::min(cutoff, *oldest);
    // Originals are <id>.<ext> (or a half-written <id>.<ext>.<random>), copies <id>-<quality>.<ext>.
    const int removed = sweepFolder(m_files.filesDirectory(), '.', cutoff) +
                        sweepFolder(m_files.cacheDirectory(), '-', cutoff);
    if (removed > 0)
        qInfo("removed %d picture files that no row named", removed);
    return removed;
}

int OrphanSweeper::sweepFolder(const std::string& folder, char idEnd, std::chrono::system_clock::time_point cutoff) {
    std::vector<std::pair<std::string, fs::path>> candidates;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError) || entryError)
            continue;
        const std::string name = it->path().filename().string();
        const std::string id = name.substr(0, name.find(idEnd));
        if (!FileStore::isValidId(id))
            continue; // not ours to judge
        const auto written = modifiedAt(*it, entryError);
        if (entryError || written >= cutoff)
            continue;
        candidates.emplace_back(id, it->path());
    }
    int removed = 0;
    for (std::size_t start = 0; start < candidates.size(); start += LookupsAtATime) {
        std::vector<const fs::path*> orphans;
        {
            auto connection = m_database.acquire();
            FileRepository rows(*connection);
            for (std::size_t i = start; i < std::min(candidates.size(), start + LookupsAtATime); ++i)
                if (!rows.find(candidates[i].first))
                    orphans.push_back(&candidates[i].second);
        }
        for (const fs::path* path : orphans)
            if (fs::remove(*path, error))
                ++removed;
    }
    return removed;
}

void OrphanSweeper::start() {
    if (m_thread.joinable())
        return;
    m_thread = std::thread([this] {
        std::unique_lock lock(m_mutex);
        while (!m_wake.wait_for(lock, m_interval, [this] { return m_stopping; })) {
            lock.unlock();
            try {
                sweepOnce();
            } catch (const std::exception& failure) {
                qWarning("sweeping picture files failed: %s", failure.what());
            }
            lock.lock();
        }
    });
}

void OrphanSweeper::stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace zserver
