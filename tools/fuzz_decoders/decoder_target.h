#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <string_view>
#include <vector>

struct SeedInput {
    QString name;
    QByteArray bytes;
};

// One kind of server data and how the client reads it. `feed` takes the fuzzer's bytes the
// way the client takes a reply of that kind, from the body to the entity the screens use;
// it aborts where the client would go wrong without crashing (a failure reply read as a
// success, a value that does not read back the same). `seeds` are valid inputs to start from.
struct DecoderTarget {
    const char* name;
    void (*feed)(const QByteArray& input);
    QList<SeedInput> (*seeds)();
};

const std::vector<DecoderTarget>& decoderTargets();
const DecoderTarget* findDecoderTarget(std::string_view name);

// The client's log categories all on (ZELMO_FUZZ_LOG_RULES replaces the rules) and every
// message dropped: the log lines are still put together, so their formatting is fuzzed too,
// but nothing reaches the terminal.
void silenceButFormatLogs();
