#pragma once

#include "core/reply_cap.h"
#include "core/request_limits.h"

// The limits of every client of the program, registered once at start-up; tests register
// shorter ones before that so that a stalled server costs them a second, not a minute.
struct NetworkTimeouts {
    // JSON requests: answered in seconds or not at all. Uploads on the same clients are judged
    // by their pace alone.
    RequestLimits requests;
    // Replies the server builds while the client waits (report, checklist) and originals saved
    // to disk: no bound on the total, only on the pace.
    RequestLimits downloads;
    // One picture for the screen.
    RequestLimits pictures;
    // The version document of the update check (`total`) and its installer (`receive`, pace).
    RequestLimits updates;
    // On top of `downloads`: a report (10,000 pictures make about 1.1 GB) and a checklist, each
    // streamed to disk, may bring this much and take this long. Set here, so that limits a
    // test builds field by field keep them.
    ReplyCap reports{.maxBytes = 2LL * 1024 * 1024 * 1024, .total = std::chrono::hours(2)};
    ReplyCap checklists{.maxBytes = 50LL * 1000 * 1000, .total = std::chrono::minutes(10)};
    // The most a page of a list may bring: a longer reply is read up to here and what came
    // whole is kept (the rest is logged as the server's fault).
    qint64 listReplyBytes = 0;

    static NetworkTimeouts production();
};
