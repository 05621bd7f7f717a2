#include "../../Codec.h"
#include "../../Error.h"

namespace lumigraf {

namespace {

bool matches(ByteView) { return false; }

Picture read(ByteView) { throw Error("the ICO reader is not available yet"); }

} // namespace

extern const Codec icoCodec{"ICO", {"ico", "cur"}, matches, read, nullptr};

} // namespace lumigraf
