#include "core/log_sink.h"

#include "core/rotating_log_file.h"

#include <QByteArray>
#include <QDateTime>
#include <QLoggingCategory>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace {
// Beyond this many lines waiting, new ones are dropped (and counted) rather than letting a
// burst of messages grow without bound while the disk is slow.
constexpr std::size_t kMaxQueued = 10000;

char letterOf(QtMsgType type) {
    switch (type) {
    case QtDebugMsg:
        return 'D';
    case QtInfoMsg:
        return 'I';
    case QtWarningMsg:
        return 'W';
    case QtCriticalMsg:
        return 'C';
    case QtFatalMsg:
        return 'F';
    }
    return '?';
}

// Takes lines from any thread and writes them in order on its own thread.
class FileWriter {
public:
    FileWriter(const QString& path, qint64 maxBytes, int keptFiles)
        : m_file(path, maxBytes, keptFiles), m_thread([this] { run(); }) {}

    ~FileWriter() {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    void post(QByteArray line) {
        {
            const std::lock_guard lock(m_mutex);
            if (m_queue.size() >= kMaxQueued) {
                ++m_dropped;
                return;
            }
            m_queue.push_back(std::move(line));
        }
        m_wake.notify_one();
    }

    void flush() {
        std::unique_lock lock(m_mutex);
        m_drained.wait(lock, [this] { return m_queue.empty() && !m_writing; });
    }

    QString path() const { return m_file.path(); }

private:
    void run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty() && m_stopping)
                return;
            std::deque<QByteArray> batch;
            batch.swap(m_queue);
            const std::size_t dropped = std::exchange(m_dropped, 0);
            m_writing = true;
            lock.unlock();
            if (dropped > 0)
                m_file.append(QByteArrayLiteral("(") + QByteArray::number(qulonglong(dropped)) +
                              QByteArrayLiteral(" log lines dropped: too many at once)\n"));
            for (const QByteArray& line : batch)
                m_file.append(line);
            lock.lock();
            m_writing = false;
            if (m_queue.empty())
                m_drained.notify_all();
        }
    }

    RotatingLogFile m_file; // touched only by the writing thread once it runs
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_drained;
    std::deque<QByteArray> m_queue;
    std::size_t m_dropped = 0;
    bool m_writing = false;
    bool m_stopping = false;
    std::thread m_thread;
};

struct Sink {
    std::unique_ptr<FileWriter> writer;
    bool echo = false;
};

std::atomic<std::shared_ptr<Sink>> g_sink;
QtMessageHandler g_previousHandler = nullptr;
bool g_installed = false;

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const std::shared_ptr<Sink> sink = g_sink.load();
    const QByteArray category = context.category ? QByteArray(context.category) : QByteArray("default");
    if (!sink || sink->echo) {
        const QByteArray text = category + ": " + message.toLocal8Bit() + '\n';
        std::fwrite(text.constData(), 1, std::size_t(text.size()), stderr);
        std::fflush(stderr);
    }
    if (sink && sink->writer) {
        sink->writer->post(QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' ' +
                           letterOf(type) + ' ' + category + ": " + message.toUtf8() + '\n');
        // Qt ends the program after a fatal message: what led to it must be on disk first.
        if (type == QtFatalMsg)
            sink->writer->flush();
    }
}
} // namespace

QString LogSink::categoryRules(bool verbose) {
    return verbose ? QStringLiteral("zelmo.*.debug=true\nzelmo.*.info=true")
                   : QStringLiteral("zelmo.*.debug=false\nzelmo.*.info=false");
}

void LogSink::install(const Options& options) {
    auto sink = std::make_shared<Sink>();
    sink->echo = options.echoToTerminal;
    if (!options.filePath.isEmpty())
        sink->writer = std::make_unique<FileWriter>(options.filePath, options.maxFileBytes, options.keptFiles);
    const std::shared_ptr<Sink> previous = g_sink.exchange(sink);
    if (previous && previous->writer)
        previous->writer->flush();
    QLoggingCategory::setFilterRules(categoryRules(options.verbose));
    if (!g_installed) {
        g_previousHandler = qInstallMessageHandler(handle);
        g_installed = true;
    }
}

void LogSink::uninstall() {
    if (!g_installed)
        return;
    qInstallMessageHandler(g_previousHandler);
    g_installed = false;
    const std::shared_ptr<Sink> previous = g_sink.exchange(nullptr);
    if (previous && previous->writer)
        previous->writer->flush();
}

void LogSink::mark(const QString& text) {
    if (const std::shared_ptr<Sink> sink = g_sink.load(); sink && sink->writer)
        sink->writer->post(QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + " ---- " +
                           text.toUtf8() + " ----\n");
}

void LogSink::flush() {
    if (const std::shared_ptr<Sink> sink = g_sink.load(); sink && sink->writer)
        sink->writer->flush();
}

QString LogSink::filePath() {
    const std::shared_ptr<Sink> sink = g_sink.load();
    return sink && sink->writer ? sink->writer->path() : QString();
}
