#pragma once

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
    // The most a page of a list may bring: a longer reply is read up to here and what came
    // whole is kept (the rest is logged as the server's fault).
    qint64 listReplyBytes = 0;

    static NetworkTimeouts production();
};
