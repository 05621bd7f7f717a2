#include "../../Codec.h"
#include "../../Error.h"

namespace lumigraf {

namespace {

bool matches(ByteView) { return false; }

Picture read(ByteView) { throw Error("the JPEG2000 reader is not available yet"); }

} // namespace

extern const Codec jp2Codec{"JPEG2000", {"jp2", "j2k", "jpc", "j2c"}, matches, read, nullptr};

} // namespace lumigraf
