#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// A program started with its output in a log file and, when given, `input` on its standard input.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const std::string& logPath,
                 const std::string& input = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return m_pid; }
    bool running();
    // Waits for the end; the exit code, or -1 when it was killed.
    int wait();
    // SIGTERM, then the end.
    void stop();
    // The log written so far.
    std::string log() const;

    // Runs a program to its end; throws with its log when it fails.
    static void runToEnd(const std::vector<std::string>& argv, const std::string& logPath);

private:
    pid_t m_pid = -1;
    int m_status = 0;
    bool m_done = false;
    std::string m_logPath;
};
