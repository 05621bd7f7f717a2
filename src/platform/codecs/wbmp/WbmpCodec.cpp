#include "../../Codec.h"
#include "../../Error.h"

namespace lumigraf {

namespace {

bool matches(ByteView) { return false; }

Picture read(ByteView) { throw Error("the WBMP reader is not available yet"); }

} // namespace

extern const Codec wbmpCodec{"WBMP", {"wbmp"}, matches, read, nullptr};

} // namespace lumigraf
