#pragma once

#include "core/json.h"

#include <QByteArray>
#include <QCoroTask>

// Reads the body of a list reply ({"data": [...], ...}) no further than the items asked for: a
// server that answers a page of 50 with a million items costs the client 50 items, not a
// million. Reading stops at the first item beyond `maxItems` (members after the list are then
// not read); a body that was cut by the byte cap keeps the items that arrived whole.
//
// The reading itself is plain work on the bytes, so readOffThread() does it on a worker thread
// and the interface never waits for a long reply to parse.
class ListReplyReader {
public:
    struct Read {
        // The reply as far as it was read; a discarded value when the body was not JSON.
        Json body = Json(Json::value_t::discarded);
        // Items were left out: beyond `maxItems`, or lost with the end of a cut body.
        bool cut = false;
    };

    // `bodyWasCut`: the bytes are only the beginning of the body (see HttpResponse::cut), so a
    // parse error at their end is the cut, not a fault of the server.
    static Read read(const QByteArray& bytes, qsizetype maxItems, bool bodyWasCut);
    // The same list cut in place (a reply already decoded).
    static Read cutDecoded(Json body, qsizetype maxItems);

    static QCoro::Task<Read> readOffThread(QByteArray bytes, qsizetype maxItems, bool bodyWasCut);
};
