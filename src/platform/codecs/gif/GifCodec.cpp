/*
 * Ties the GIF signature test, reader, writer and limits into one Codec entry, and turns giflib
 * error codes into message text.
 */
#include "GifSupport.h"

#include <cstring>
#include <gif_lib.h>

namespace lumigraf {

namespace gif {

std::string errorMessage(int code) {
    if (code == D_GIF_ERR_READ_FAILED) {
        return "truncated GIF data";
    }
    // Code 0 carries no giflib error, and GifErrorString gives null for codes it does not know;
    // both leave the general message alone.
    const char* text = code != 0 ? GifErrorString(code) : nullptr;
    return std::string("bad GIF data") + (text ? std::string(": ") + text : std::string());
}

} // namespace gif

namespace {

bool matches(ByteView head) {
    return head.size() >= 6 && (std::memcmp(head.data(), "GIF87a", 6) == 0 ||
                                std::memcmp(head.data(), "GIF89a", 6) == 0);
}

} // namespace

// A const object at namespace scope has internal linkage unless declared extern.
extern const Codec gifCodec{"GIF",        {"gif"},       matches,
                            gif::readGif, gif::writeGif, gif::kWriterLimits};

} // namespace lumigraf
