/*
 * Ties BMP's "BM" signature check, extensions, reader, writer and limits into one codec object.
 */
#include "BmpSupport.h"

namespace lumigraf {

namespace {

bool matches(ByteView head) {
    return head.size() >= 2 && head[0] == 'B' && head[1] == 'M';
}

} // namespace

extern const Codec bmpCodec{
    "BMP", {"bmp", "dib"}, matches, bmp::readPicture, bmp::writePicture, bmp::kWriterLimits};

} // namespace lumigraf
