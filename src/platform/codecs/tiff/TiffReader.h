#pragma once

#include "../../Picture.h"
#include "TiffFile.h"

#include <cstdint>

namespace lumigraf::tiff {

// What the first directory says about the pixel data.
struct Layout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t samples = 1; // per pixel, extra samples included
    std::uint16_t bits = 1;    // per sample
    std::uint16_t photometric = 0;
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    std::uint16_t compression = COMPRESSION_NONE;
    std::uint16_t sampleFormat = SAMPLEFORMAT_UINT;
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    bool tiled = false;
    int colourSamples = 1; // 1 for grey and palette, 3 for RGB
    int alphaSample = -1;  // index among all samples of the alpha sample, -1: none
    bool associatedAlpha = false;
    // Grey, palette and RGB in unsigned 1 to 16-bit samples are unpacked here;
    // everything else goes through libtiff's general RGBA conversion.
    bool direct = false;
};

// The first directory of a TIFF file as a picture.
Picture readTiff(ByteView data);

// Decoders of the first directory into a picture in stored row order (the
// Orientation tag is applied afterwards). They fill color, alpha and palette.
Picture decodeDirect(TiffFile& file, const Layout& layout);
Picture decodeWithRgbaImage(TiffFile& file, const Layout& layout);

// Turns a picture in stored order into the upright one the Orientation tag
// (1 to 8, as in EXIF) describes.
void applyOrientation(Picture& picture, int orientation);

} // namespace lumigraf::tiff
