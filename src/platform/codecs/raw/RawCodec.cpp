#include "../../Codec.h"
#include "../../Error.h"

namespace lumigraf {

namespace {

bool matches(ByteView) { return false; }

Picture read(ByteView) { throw Error("the RAW reader is not available yet"); }

} // namespace

extern const Codec rawCodec{"RAW", {"crw", "raw", "cr2", "nef", "orf", "pef", "raf", "mrw", "srf", "x3f", "bay", "dcr"}, matches, read, nullptr};

} // namespace lumigraf
