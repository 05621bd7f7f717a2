#pragma once

#include "../FastBitmap.h"

#include <cstdint>
#include <vector>

namespace lumigraf {

enum class ResampleFilter {
    Nearest,  // the plain stretch: every destination pixel takes its nearest source pixel
    Bilinear, // FastBitmap::resampleTo
    Box,      // support 0.5: an area average when reducing
    Lanczos3, // support 3: sharp, for photographs
};

// Stretches src to fill dst, whatever their sizes, in both directions.
void resampleInto(const FastBitmap& src, FastBitmap& dst, ResampleFilter filter);
FastBitmap resampled(const FastBitmap& src, int width, int height, ResampleFilter filter);

// The same for a plane of one byte per pixel (an alpha channel or a mask).
std::vector<std::uint8_t> resampledPlane(const std::vector<std::uint8_t>& src, int srcWidth,
                                         int srcHeight, int width, int height,
                                         ResampleFilter filter);

} // namespace lumigraf
