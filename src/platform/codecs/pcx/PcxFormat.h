#pragma once

#include "../../Codec.h"
#include "../ByteOrder.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Layout of ZSoft PCX files and of DCX, their multi-page container.
namespace lumigraf::pcx {

inline constexpr std::size_t kHeaderSize = 128;
inline constexpr std::uint8_t kManufacturer = 0x0A;
inline constexpr std::uint8_t kPaletteMarker = 0x0C;
// Marker byte and 256 colours of three bytes that close an 8-bit file.
inline constexpr std::size_t kTrailingPaletteSize = 1 + 256 * 3;
inline constexpr std::uint32_t kDcxMagic = 0x3ADE68B1;
// A byte with both top bits set starts a run; its low six bits count it.
inline constexpr std::uint8_t kRunFlag = 0xC0;
inline constexpr int kLongestRun = 63;

struct Header {
    std::uint8_t manufacturer = 0;
    std::uint8_t version = 0;
    std::uint8_t encoding = 0;
    std::uint8_t bitsPerPixel = 0; // per plane
    std::uint16_t xMin = 0;
    std::uint16_t yMin = 0;
    std::uint16_t xMax = 0;
    std::uint16_t yMax = 0;
    std::uint16_t horizontalDpi = 0;
    std::uint16_t verticalDpi = 0;
    std::array<std::uint8_t, 48> egaPalette{};
    std::uint8_t planes = 0;
    std::uint16_t bytesPerLine = 0;
};

// The header fields of data at least kHeaderSize bytes long.
Header parseHeader(const std::uint8_t* p);
bool isDcx(ByteView data);

Picture readPicture(ByteView data); // PCX or DCX
void writePicture(const Picture& picture, const WriteOptions& options, Bytes& out);
// Sides are 16-bit fields, and so is the byte count of a row, which is even: a row
// of 8-bit samples holds at most 65534 of them.
inline constexpr WriterLimits kWriterLimits{
    .maxWidth = 0xFFFE, .maxHeight = 0xFFFF, .depths = kEveryDocumentedDepth, .alpha = true};

} // namespace lumigraf::pcx
