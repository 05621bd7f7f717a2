/*
 * Describes JPEG to the codec layer: file extensions, a three-byte signature test, the reader, the
 * writer and its limits.
 */
#include "JpegSupport.h"

namespace lumigraf {

namespace {

bool matches(ByteView head) {
    return head.size() >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

} // namespace

extern const Codec jpegCodec{
    "JPEG",          {"jpg", "jpeg", "jpe", "jfif"},
    matches,         jpeg::readJpeg,
    jpeg::writeJpeg, jpeg::kWriterLimits,
};

} // namespace lumigraf
