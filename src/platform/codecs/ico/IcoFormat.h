#pragma once

#include "../../Codec.h"

#include <cstddef>
#include <cstdint>

// Layout of Windows icon and cursor files: a directory of entries, each a bitmap
// without its file header (colours, then the 1-bit AND mask) or a whole PNG file.
namespace lumigraf::ico {

inline constexpr std::size_t kDirectoryHeaderSize = 6;
inline constexpr std::size_t kEntrySize = 16;
inline constexpr std::size_t kInfoHeaderSize = 40;
inline constexpr int kIconType = 1;
inline constexpr int kCursorType = 2;
inline constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

inline std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
inline std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// Rows of a bitmap are padded to four bytes.
inline std::size_t rowBytes(std::int64_t width, int bits) {
    return static_cast<std::size_t>((width * bits + 31) / 32 * 4);
}

// Decodes one bitmap entry (info header, colours, colour bits, AND mask).
Picture decodeBitmapEntry(ByteView entry);

Picture readPicture(ByteView data);
void writePicture(const Picture& picture, const WriteOptions& options, Bytes& out);

} // namespace lumigraf::ico
