#include "../../Codec.h"
#include "../../Error.h"

namespace lumigraf {

namespace {

bool matches(ByteView) { return false; }

Picture read(ByteView) { throw Error("the TIFF reader is not available yet"); }

} // namespace

extern const Codec tiffCodec{"TIFF", {"tiff"}, matches, read, nullptr};

} // namespace lumigraf
