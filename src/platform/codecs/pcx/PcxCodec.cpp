#include "../../Codec.h"
#include "../../Error.h"

namespace lumigraf {

namespace {

bool matches(ByteView) { return false; }

Picture read(ByteView) { throw Error("the PCX reader is not available yet"); }

} // namespace

extern const Codec pcxCodec{"PCX", {"pcx"}, matches, read, nullptr};

} // namespace lumigraf
