#include "base/allocator_settings.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace zserver {

namespace {

constexpr int LargeBlock = 1 << 20;

} // namespace

void AllocatorSettings::apply() {
#if defined(M_MMAP_THRESHOLD)
    // Blocks of a megabyte and more (upload bodies, decoded pictures) are mapped on their own and
    // unmapped when freed. By default glibc raises this threshold after the first such block is
    // freed, up to 32 MB; the buffers of later uploads and thumbnails then come from the worker
    // threads' arenas, where freed memory stays resident: after a burst of eight 107 MB uploads
    // and their thumbnails the server held about 300 MB more than idle a minute later, with the
    // threshold fixed about 15 MB.
    mallopt(M_MMAP_THRESHOLD, LargeBlock);
#endif
}

} // namespace zserver
