#pragma once

#include "../../Codec.h"
#include "../ByteOrder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// Shared by the BMP reader, its run-length decoder and the writer.
namespace lumigraf::bmp {

enum : std::uint32_t {
    kBiRgb = 0,
    kBiRle8 = 1,
    kBiRle4 = 2,
    kBiBitfields = 3,
    kBiAlphaBitfields = 6,
};

inline constexpr std::size_t kFileHeaderSize = 14;

inline void putLe16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void putLe32(std::uint8_t* p, std::uint32_t v) {
    putLe16(p, v);
    putLe16(p + 2, v >> 16);
}

// Bytes per stored row: rows are padded to whole 32-bit words.
inline std::int64_t rowStride(std::int64_t width, int bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

inline double dpiFromPixelsPerMetre(double pixelsPerMetre) {
    const double dpi = pixelsPerMetre * 0.0254;
    // 2835 pixels per metre is how 72 DPI is stored; show it as 72, not 72.009.
    const double whole = std::round(dpi);
    return std::abs(dpi - whole) < 0.05 ? whole : dpi;
}

inline std::uint32_t pixelsPerMetreFromDpi(double dpi) {
    return static_cast<std::uint32_t>(std::lround(std::min(dpi, 1.0e6) / 0.0254));
}

// Decodes RLE8 or RLE4 data into one palette index per pixel, rows in stored order.
// Pixels the data skips keep index 0, so they show the first palette colour; runs past
// a row's end are cut off. Throws Error when the data ends before its end-of-bitmap
// mark or writes below the last row.
std::vector<std::uint8_t> decodeRle(ByteView data, int width, int height, int bitsPerPixel);

Picture readPicture(ByteView data);
void writePicture(const Picture& picture, const WriteOptions& options, Bytes& out);
// Sides are 32-bit fields; the program's own bound keeps the file under 4 GB.
inline constexpr WriterLimits kWriterLimits{.depths = kEveryDocumentedDepth, .alpha = true};

} // namespace lumigraf::bmp
