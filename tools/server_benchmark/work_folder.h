#pragma once

#include <filesystem>
#include <string>

// A folder of one scenario, made empty at the start and removed at the end whatever happens:
// the data folders are large.
class WorkFolder {
public:
    explicit WorkFolder(const std::string& path) : m_path(path) {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~WorkFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};
