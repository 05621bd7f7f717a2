#include "RawSupport.h"

namespace lumigraf {

namespace {

// A raw file is usually chosen by its extension. Saying yes here keeps it with
// this reader when its content would otherwise go to another one: TIFF-structured
// raws (NEF, CR2, DNG ...) carry the TIFF signature. Only those that LibRaw
// recognises are claimed, so an ordinary TIFF named .nef still reads as a TIFF.
bool matches(ByteView data) {
    if (raw::hasOwnRawSignature(data)) {
        return true;
    }
    return raw::isTiffStructured(data) && raw::libRawIdentifies(data);
}

} // namespace

extern const Codec rawCodec{
    "RAW",
    {"crw", "raw", "cr2", "nef", "orf", "pef", "raf", "mrw", "srf", "x3f", "bay", "dcr", "dng"},
    matches,
    raw::readPicture,
    nullptr};

} // namespace lumigraf
