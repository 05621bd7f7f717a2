#pragma once

#include "Resample.h"

#include <cstdint>
#include <vector>

namespace lumigraf::resample {

// Weights are fixed-point with this many fractional bits. The weights of one output
// pixel add up to exactly 1 << kWeightBits, so a flat area stays exactly flat.
inline constexpr int kWeightBits = 14;

// The source pixels that make one output pixel along an axis: count consecutive
// pixels from first, weighted by Contributors::weights[offset ...].
struct Span {
    int first = 0;
    int count = 0;
    int offset = 0;
};

struct Contributors {
    std::vector<Span> spans; // one per output pixel of the axis
    std::vector<std::int16_t> weights;
    int maxCount = 0;

    // Every output pixel is the source pixel of the same index, unchanged.
    bool identity() const;
};

// sinc(x) sinc(x / 3) inside |x| < 3, zero outside.
double lanczos3(double x);
// 0.75 - x^2 inside |x| < 0.5, 0.5 (|x| - 1.5)^2 inside |x| < 1.5, zero outside.
double bell(double x);

// The contributor lists of a Box, Lanczos3 or Bell resample from srcSize to dstSize pixels
// (both at least 1). Pixel centres map onto pixel centres; when reducing, the kernel
// is stretched by the reduction factor so that every source pixel takes part. Taps
// that would fall outside the picture are left out and the remaining weights are
// scaled back to a sum of one, so the edges are neither darkened nor wrapped.
Contributors contributors(int srcSize, int dstSize, ResampleFilter filter);

} // namespace lumigraf::resample
