#pragma once

#include "../../Codec.h"
#include "../ByteOrder.h"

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

// Rows of a bitmap are padded to four bytes.
inline std::size_t rowBytes(std::int64_t width, int bits) {
    return static_cast<std::size_t>((width * bits + 31) / 32 * 4);
}

// Decodes one bitmap entry (info header, colours, colour bits, AND mask).
Picture decodeBitmapEntry(ByteView entry);

Picture readPicture(ByteView data);
void writePicture(const Picture& picture, const WriteOptions& options, Bytes& out);
// The directory stores a side of 1 to 256 (256 as 0) in one byte.
inline constexpr WriterLimits kWriterLimits{.maxWidth = 256,
                                            .maxHeight = 256,
                                            .depths = kEveryDocumentedDepth,
                                            .alpha = true,
                                            .iconSized = true};

} // namespace lumigraf::ico
