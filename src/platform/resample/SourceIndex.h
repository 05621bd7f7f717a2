#pragma once

#include <cstdint>

namespace lumigraf::resample {

// The source pixel under the centre of destination pixel d when a row of srcSize
// pixels is stretched to dstSize: floor((d + 0.5) * srcSize / dstSize). Worked in
// integers, so that the choice never depends on how a quotient rounds; everything
// that stretches by nearest pixel shares it and picks the same pixels.
inline int sourceIndex(int d, int srcSize, int dstSize) {
    return static_cast<int>((2 * static_cast<std::int64_t>(d) + 1) * srcSize /
                            (2 * static_cast<std::int64_t>(dstSize)));
}

} // namespace lumigraf::resample
