#pragma once

#include <exiv2/exiv2.hpp>

namespace lumigraf::exif {

// exiv2 prints its warnings to stderr by default; the program reports through its
// own errors instead. Safe to call from any thread, any number of times.
void muteExiv2();

// A TIFF-structured block in the byte order the source block used (little endian
// for a new block). Throws what exiv2 throws.
std::vector<std::uint8_t> encodeExif(const Exiv2::ExifData& data, Exiv2::ByteOrder order);

// The largest block a JPEG APP1 segment holds after its "Exif\0\0" signature.
inline constexpr std::size_t kMaxExifBlock = 65527;

// encodeExif for a JPEG's APP1 segment: a block too large to fit loses its thumbnail
// (from `data`), the part that can go; still too large, the block is empty.
std::vector<std::uint8_t> encodeExifToFit(Exiv2::ExifData& data, Exiv2::ByteOrder order);

} // namespace lumigraf::exif
