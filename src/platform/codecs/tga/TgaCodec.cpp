#include "../../Codec.h"
#include "../../Error.h"

namespace lumigraf {

namespace {

bool matches(ByteView) { return false; }

Picture read(ByteView) { throw Error("the TGA reader is not available yet"); }

} // namespace

extern const Codec tgaCodec{"TGA", {"tga", "kvo"}, matches, read, nullptr};

} // namespace lumigraf
