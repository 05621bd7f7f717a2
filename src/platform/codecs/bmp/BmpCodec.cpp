#include "../../Codec.h"
#include "../../Error.h"

namespace lumigraf {

namespace {

bool matches(ByteView) { return false; }

Picture read(ByteView) { throw Error("the BMP reader is not available yet"); }

} // namespace

extern const Codec bmpCodec{"BMP", {"bmp"}, matches, read, nullptr};

} // namespace lumigraf
