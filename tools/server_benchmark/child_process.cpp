#include "child_process.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& logPath,
                           const std::string& input)
    : m_logPath(logPath) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (log < 0)
        throw std::runtime_error("cannot write " + logPath);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
        dup2(pipeFds[0], 0);
        dup2(log, 1);
        dup2(log, 2);
        close(pipeFds[1]);
        execv(args[0], args.data());
        _exit(127);
    }
    close(pipeFds[0]);
    close(log);
    if (m_pid < 0)
        throw std::runtime_error("fork failed");
    std::size_t written = 0;
    while (written < input.size()) {
        const ssize_t n = write(pipeFds[1], input.data() + written, input.size() - written);
        if (n <= 0)
            break;
        written += std::size_t(n);
    }
    close(pipeFds[1]);
}

ChildProcess::~ChildProcess() {
    stop();
}

bool ChildProcess::running() {
    if (m_done)
        return false;
    if (waitpid(m_pid, &m_status, WNOHANG) == m_pid)
        m_done = true;
    return !m_done;
}

int ChildProcess::wait() {
    if (!m_done && waitpid(m_pid, &m_status, 0) == m_pid)
        m_done = true;
    return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
}

void ChildProcess::stop() {
    if (m_pid > 0 && running()) {
        kill(m_pid, SIGTERM);
        wait();
    }
}

std::string ChildProcess::log() const {
    std::ifstream in(m_logPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void ChildProcess::runToEnd(const std::vector<std::string>& argv, const std::string& logPath) {
    ChildProcess child(argv, logPath);
    if (child.wait() != 0)
        throw std::runtime_error(argv.front() + " failed:\n" + child.log());
}
