/*
 * Ties the PNG reader and writer to one Codec entry, recognised by PNG's eight-byte signature.
 */
#include "PngSupport.h"

namespace lumigraf {

namespace {

bool matches(ByteView head) {
    return head.size() >= 8 && png_sig_cmp(head.data(), 0, 8) == 0;
}

} // namespace

extern const Codec pngCodec{
    "PNG", {"png"}, matches, png::readPicture, png::writePicture, png::kWriterLimits};

} // namespace lumigraf
