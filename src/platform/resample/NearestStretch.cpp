/*
 * Stretches a picture by copying whole pixels, without blending: the source column behind each
 * destination column is worked out once, and every destination row reuses that table on the source
 * row it picks.
 */
#include "NearestStretch.h"

#include "SourceIndex.h"

#include <cstring>
#include <vector>

namespace lumigraf::resample {

namespace {

template <int Channels> void stretchRows(const ConstPixelRows& src, const PixelRows& dst) {
    std::vector<int> columns(static_cast<std::size_t>(dst.width));
    for (int x = 0; x < dst.width; ++x) {
        // Stored as byte offsets: halving 4 pixels of 3 channels gives 3 and 9, source pixels 1
        // and 3.
        columns[static_cast<std::size_t>(x)] = Channels * sourceIndex(x, src.width, dst.width);
    }
    for (int y = 0; y < dst.height; ++y) {
        const std::uint8_t* in = src.row(sourceIndex(y, src.height, dst.height));
        std::uint8_t* out = dst.row(y);
        for (const int column : columns) {
            std::memcpy(out, in + column, Channels);
            out += Channels;
        }
    }
}

} // namespace

void nearestStretch(const ConstPixelRows& src, const PixelRows& dst) {
    if (src.channels == 1) {
        stretchRows<1>(src, dst);
    } else {
        stretchRows<3>(src, dst);
    }
}

} // namespace lumigraf::resample
