#pragma once

#include "core/json.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QPair>

// What the fake network answers to one request, and how far it gets.
struct CannedReply {
    enum class Stage {
        complete,             // the whole reply arrives
        hangBeforeConnecting, // the connection is never made
        stallUpload,          // half the body goes out, then nothing
        hangAfterSending,     // the request goes out, no reply ever comes
        stallBody,            // headers and half the body arrive, then nothing
    };

    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // A failure without any reply, before or after the connection was made.
    QNetworkReply::NetworkError networkError = QNetworkReply::NoError;
    bool failsBeforeConnecting = false;
    Stage stage = Stage::complete;
    // Time between the request going out and the reply starting.
    int delayMs = 0;

    static CannedReply json(int status, const Json& body);
    static CannedReply text(int status, const QByteArray& body);
    static CannedReply bytes(int status, const QByteArray& body);
    // Refused, host not found, …: nothing was ever connected.
    static CannedReply unreachable(QNetworkReply::NetworkError error = QNetworkReply::ConnectionRefusedError);
    // The connection breaks after the request went out.
    static CannedReply dropped(QNetworkReply::NetworkError error = QNetworkReply::RemoteHostClosedError);
    static CannedReply hanging(Stage stage);
    CannedReply delayed(int ms) const;
};
