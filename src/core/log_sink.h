#pragma once

#include <QString>
#include <QtGlobal>

// Where the program's log messages go. Installed once at start-up: every message that its
// category lets through is written to a size-rotated, owner-only log file by a background
// thread (the caller never waits for the disk), and echoed to the terminal only when asked
// (--verbose, or QT_LOGGING_RULES set). Without --verbose the zelmo categories let warnings and
// above through; with it, everything.
class LogSink {
public:
    struct Options {
        QString filePath;             // empty: no file
        bool verbose = false;         // debug and info of the zelmo categories on
        bool echoToTerminal = false;  // also write each message to standard error
        qint64 maxFileBytes = 2 * 1024 * 1024;
        int keptFiles = 3;            // older files besides the current one
    };

    // Installs the message handler and the category rules; a second call replaces the first.
    static void install(const Options& options);
    // Writes out what is queued and puts back Qt's own handler.
    static void uninstall();
    // Writes `text` as a line of its own into the file only, whatever the categories let through:
    // where one run's lines begin.
    static void mark(const QString& text);
    // Waits until every message handed over so far is in the file.
    static void flush();

    // The log file in use; empty when none.
    static QString filePath();
    // The rules that switch the zelmo categories to the given verbosity.
    static QString categoryRules(bool verbose);
};
