// libFuzzer target for one picture reader, chosen at build time by its extension.
// Any outcome but a picture or lumigraf::Error is a finding: a crash, a sanitizer
// report, another exception type, a hang or runaway memory.
#include "platform/Codec.h"
#include "platform/Error.h"
#include "platform/Limits.h"

#include <cstdlib>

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
