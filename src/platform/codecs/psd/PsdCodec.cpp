#include "../../Codec.h"
#include "../../Error.h"

namespace lumigraf {

namespace {

bool matches(ByteView) { return false; }

Picture read(ByteView) { throw Error("the PSD reader is not available yet"); }

} // namespace

extern const Codec psdCodec{"PSD", {"psd"}, matches, read, nullptr};

} // namespace lumigraf
