// libFuzzer target for one picture reader, chosen at build time by its extension.
// Any outcome but a picture or lumigraf::Error is a finding: a crash, a sanitizer
// report, another exception type, a hang or runaway memory.
#include "platform/Codec.h"
#include "platform/Error.h"
#include "platform/Limits.h"

#include <cstdlib>

// libheif 1.15 drops the reference of an AV1 data packet it made when dav1d refuses
// the packet: 40 bytes inside the library per damaged AVIF file, which no caller can
// free. Allocations by dav1d, which we never call ourselves, are left out of the
// leak check.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdav1d.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const lumigraf::Codec* codec = lumigraf::codecForExtension(LUMIGRAF_FUZZ_EXTENSION);
    if (!codec) {
        std::abort();
    }
    try {
        // As the program's own loading does, bound the picture by the data's size.
        const lumigraf::DataPixelBudget budget(size);
        const lumigraf::Picture picture = codec->read(lumigraf::ByteView(data, size));
        if (picture.color.empty()) {
            std::abort(); // a reader must not report success without pixels
        }
    } catch (const lumigraf::Error&) {
    }
    return 0;
}
