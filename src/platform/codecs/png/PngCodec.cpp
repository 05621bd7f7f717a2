#include "../../Codec.h"
#include "../../Error.h"

namespace lumigraf {

namespace {

bool matches(ByteView) { return false; }

Picture read(ByteView) { throw Error("the PNG reader is not available yet"); }

} // namespace

extern const Codec pngCodec{"PNG", {"png"}, matches, read, nullptr};

} // namespace lumigraf
