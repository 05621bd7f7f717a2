#pragma once

#include "Picture.h"

#include <optional>
#include <vector>

namespace lumigraf {

enum class Dither { Default, None, Stucki, FloydSteinberg };
enum class Compression { Default, None, Lzw, Jpeg, Deflate };
// How a JPEG stores its colour planes: luma samples per chroma sample across and
// down (S422: two across, one down), or luma alone.
enum class ChromaSampling { Default, S444, S422, S420, S440, S411, Grey };
// How the animated GIF writer reduces true colour frames to a palette.
enum class PaletteMethod {
    Adapt,    // octree palette of 256 colours, nearest colour
    Optimize, // 236 quantised colours plus the 20 system colours, nearest colour
    Jitter,   // the 216-colour web palette with Floyd-Steinberg diffusion
};

// The settings a writer takes. Zero or Default means "the format's own default",
// which is lossless true colour where the format allows it.
struct WriteOptions {
    int quality = 100; // JPEG, 1..100
    int bits = 0;      // 1, 4, 8, 24 or 32 (32: true colour with alpha)
    Dither dither = Dither::Default;
    Compression compression = Compression::Default;
    std::optional<Rgb> transparent; // GIF transparent colour, ICO colour given alpha 0
    bool rle = false;               // TGA run-length compression
    int iconSize = 32;              // ICO: 16, 32 or 64
    PaletteMethod gifPalette = PaletteMethod::Adapt;
    // JPEG: set Make, Model and Software when the source names no maker.
    bool makerTags = false;
    // JPEG: replace the EXIF thumbnail by one made from the written picture.
    bool regenerateThumbnail = false;
    // JPEG: Default is libjpeg's own, 4:2:0.
    ChromaSampling jpegSampling = ChromaSampling::Default;
    bool lossless = false; // WebP: lossless, quality unused
    // Palette writers (bits 1 to 8): the exact colours to use, such as a palette
    // picture's own when it is written back turned; empty, or too many for the
    // depth: a palette made for the picture.
    std::vector<Rgb> palette;
};

} // namespace lumigraf
