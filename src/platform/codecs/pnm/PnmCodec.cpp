#include "../../Codec.h"
#include "../../Error.h"

namespace lumigraf {

namespace {

bool matches(ByteView) { return false; }

Picture read(ByteView) { throw Error("the PNM reader is not available yet"); }

} // namespace

extern const Codec pnmCodec{"PNM", {"pbm", "pgm", "ppm", "pnm", "pxm"}, matches, read, nullptr};

} // namespace lumigraf
