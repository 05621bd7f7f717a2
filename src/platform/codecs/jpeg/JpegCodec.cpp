#include "../../Codec.h"
#include "../../Error.h"

namespace lumigraf {

namespace {

bool matches(ByteView) { return false; }

Picture read(ByteView) { throw Error("the JPEG reader is not available yet"); }

} // namespace

extern const Codec jpegCodec{"JPEG", {"jpeg"}, matches, read, nullptr};

} // namespace lumigraf
