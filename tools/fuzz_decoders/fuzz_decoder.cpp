// One libFuzzer target per kind of server data; the kind is fixed when the target is built.

#include "decoder_target.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

#ifndef ZELMO_FUZZ_DECODER
#error "ZELMO_FUZZ_DECODER names the decoder this target feeds"
#endif

namespace {
const DecoderTarget& target() {
    static const DecoderTarget* found = findDecoderTarget(ZELMO_FUZZ_DECODER);
    if (!found)
        std::abort();
    return *found;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Lists come back from their worker thread through the event loop of an application.
    static int argc = 1;
    static char name[] = "fuzz_decoder";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    silenceButFormatLogs();
    (void)target();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    target().feed(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
