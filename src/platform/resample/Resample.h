#pragma once

#include "../FastBitmap.h"

#include <cstdint>
#include <vector>

namespace lumigraf {

// Every filter maps pixel centres onto pixel centres, (d + 0.5) * src / dst - 0.5.
// Box, Lanczos3 and Bell stretch their kernel by the reduction factor when reducing, so
// every source pixel counts; taps that fall outside the picture are dropped and the
// others weighted up to a sum of one (no dark border, no wrap-around). Results are
// rounded and clamped to 0..255.
enum class ResampleFilter {
    Nearest,  // the plain stretch: every destination pixel takes the source pixel under
              // its centre, floor((d + 0.5) * src / dst)
    Bilinear, // FastBitmap::resampleTo
    Box,      // support 0.5: an area average when reducing, pixel repetition when enlarging
    Lanczos3, // sinc(x) sinc(x / 3), support 3: sharp, for photographs
    Bell,     // quadratic B-spline, support 1.5: soft and free of ringing, for thumbnails
};

// Stretches src to fill dst, whatever their sizes, in both directions. Nothing happens
// when either is empty.
void resampleInto(const FastBitmap& src, FastBitmap& dst, ResampleFilter filter);
// A new width x height bitmap (black when src is empty); throws Error for a size
// checkDimensions refuses.
FastBitmap resampled(const FastBitmap& src, int width, int height, ResampleFilter filter);

// The same for a plane of one byte per pixel (an alpha channel or a mask), stored
// row after row without padding. Throws Error when src does not hold
// srcWidth x srcHeight bytes or either size is refused by checkDimensions.
std::vector<std::uint8_t> resampledPlane(const std::vector<std::uint8_t>& src, int srcWidth,
                                         int srcHeight, int width, int height,
                                         ResampleFilter filter);

} // namespace lumigraf
