#include "../../Codec.h"
#include "../../Error.h"

namespace lumigraf {

namespace {

bool matches(ByteView) { return false; }

Picture read(ByteView) { throw Error("the GIF reader is not available yet"); }

} // namespace

extern const Codec gifCodec{"GIF", {"gif"}, matches, read, nullptr};

} // namespace lumigraf
