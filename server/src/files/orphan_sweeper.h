#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace zserver {

class Database;
class FileStore;
class RunningUploads;

// Removes picture files (and their scaled copies) that no row names: a server killed between
// writing a file and committing its row leaves one behind. A file is taken only when it is older
// than a second before the sweep began and than the oldest upload under way, so a file whose row
// is about to be committed is never touched. Sweeps at start (sweepOnce) and then every
// `interval` on a thread of its own until stopped.
class OrphanSweeper {
public:
    OrphanSweeper(Database& database, const FileStore& files, const RunningUploads& running,
                  std::chrono::seconds interval);
    ~OrphanSweeper();
    OrphanSweeper(const OrphanSweeper&) = delete;
    OrphanSweeper& operator=(const OrphanSweeper&) = delete;

    // Returns how many files were removed.
    int sweepOnce();
    void start();
    void stop();

private:
    int sweepFolder(const std::string& folder, char idEnd, std::chrono::system_clock::time_point cutoff);

    Database& m_database;
    const FileStore& m_files;
    const RunningUploads& m_running;
    std::chrono::seconds m_interval;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace zserver
