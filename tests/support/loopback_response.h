#pragma once

#include "core/json.h"

#include <QByteArray>
#include <QList>
#include <QPair>

// How the loopback server answers one request.
struct LoopbackResponse {
    enum class Mode {
        answer,       // headers and body at once, after delayMs
        trickle,      // headers, then the body in `chunks` pieces, one every intervalMs
        stallBody,    // headers and half the body, then nothing (the connection stays open)
        neverAnswer,  // reads the request, never answers
        stallReading, // stops reading the request body after its headers, never answers
        closeAtOnce,  // closes the connection without a word
        endless,      // headers without a length, the body, then the body again and again, one
                      // copy every intervalMs while little is waiting to go out, never ending
    };

    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    Mode mode = Mode::answer;
    int delayMs = 0;
    int chunks = 1;
    int intervalMs = 0;

    static LoopbackResponse json(int status, const Json& body) {
        return {status, {{"Content-Type", "application/json"}}, QByteArray::fromStdString(body.dump())};
    }
    static LoopbackResponse text(int status, const QByteArray& body) {
        return {status, {{"Content-Type", "text/plain; charset=utf-8"}}, body};
    }
    static LoopbackResponse bytes(const QByteArray& body) {
        return {200, {{"Content-Type", "application/pdf"}}, body};
    }
    static LoopbackResponse withMode(Mode mode) {
        LoopbackResponse response = text(200, "never complete");
        response.mode = mode;
        return response;
    }
    LoopbackResponse delayed(int ms) const {
        LoopbackResponse copy = *this;
        copy.delayMs = ms;
        return copy;
    }
    LoopbackResponse endlessly(int everyMs) const {
        LoopbackResponse copy = *this;
        copy.mode = Mode::endless;
        copy.intervalMs = everyMs;
        return copy;
    }
    LoopbackResponse trickled(int pieces, int everyMs) const {
        LoopbackResponse copy = *this;
        copy.mode = Mode::trickle;
        copy.chunks = pieces;
        copy.intervalMs = everyMs;
        return copy;
    }
};
