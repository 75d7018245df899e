#pragma once

#include "data/core/record_store/box_key.h"

#include <QString>
#include <any>

// One write to a box as read back from its file: a value stored under a key, or the
// deletion of the key. A value whose bytes are intact but cannot be turned into a record
// (a required field missing, say) keeps its key and carries the reason instead.
struct Frame {
    BoxKey key;
    bool deletion = false;
    std::any value;
    QString error;
    qsizetype offset = 0;
    qsizetype length = 0;
};
