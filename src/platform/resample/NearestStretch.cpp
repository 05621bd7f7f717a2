#include "NearestStretch.h"

#include <cstring>
#include <vector>

namespace lumigraf::resample {

namespace {

// In integers, so that the mapping never depends on how a quotient rounds.
int sourceIndex(int d, int srcSize, int dstSize) {
    return static_cast<int>((2 * static_cast<std::int64_t>(d) + 1) * srcSize /
                            (2 * static_cast<std::int64_t>(dstSize)));
}

template <int Channels> void stretchRows(const ConstPixelRows& src, const PixelRows& dst) {
    std::vector<int> columns(static_cast<std::size_t>(dst.width));
    for (int x = 0; x < dst.width; ++x) {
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
