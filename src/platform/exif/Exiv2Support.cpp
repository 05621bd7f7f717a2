/*
 * Wraps exiv2's EXIF encoding as plain byte vectors; a block meant for a JPEG segment gives up its
 * thumbnail first, then everything.
 */
#include "Exiv2Support.h"

#include <mutex>

namespace lumigraf::exif {

void muteExiv2() {
    static std::once_flag once;
    std::call_once(once, [] { Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute); });
}

std::vector<std::uint8_t> encodeExif(const Exiv2::ExifData& data, Exiv2::ByteOrder order) {
    Exiv2::Blob blob;
    // Any order other than big endian, an invalid one included, is written as little endian.
    Exiv2::ExifParser::encode(blob, order == Exiv2::bigEndian ? order : Exiv2::littleEndian, data);
    return blob;
}

std::vector<std::uint8_t> encodeExifToFit(Exiv2::ExifData& data, Exiv2::ByteOrder order) {
    std::vector<std::uint8_t> block = encodeExif(data, order);
    if (block.size() > kMaxExifBlock) {
        // Edits the caller's `data`, hence the second encode.
        Exiv2::ExifThumb(data).erase();
        block = encodeExif(data, order);
    }
    return block.size() <= kMaxExifBlock ? block : std::vector<std::uint8_t>();
}

} // namespace lumigraf::exif
