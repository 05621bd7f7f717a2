/*
 * Recognises WebP by its RIFF and WEBP marks, ignoring the size between them, and names its read
 * and write functions.
 */
#include "WebpSupport.h"

#include <cstring>

namespace lumigraf {

namespace {

bool matches(ByteView head) {
    return head.size() >= 12 && std::memcmp(head.data(), "RIFF", 4) == 0 &&
           std::memcmp(head.data() + 8, "WEBP", 4) == 0;
}

} // namespace

extern const Codec webpCodec{
    "WEBP", {"webp"}, matches, webp::readPicture, webp::writePicture, webp::kWriterLimits};

} // namespace lumigraf
