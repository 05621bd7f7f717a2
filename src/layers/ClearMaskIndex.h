#pragma once

#include "platform/FastBitmap.h"

#include <cstdint>
#include <vector>

namespace lumigraf {

// Answers "is every mask sample in this rectangle clear?" in constant time, so that a
// rotated composite can pass over runs of pixels that would take nothing from the
// colour. The mask may repeat with a period (tiles `spacing` pixels apart; the gaps
// are clear), in which case rectangles are given in the tiled coordinates.
//
// The table counts blocks of kBlock x kBlock samples that hold anything, so that it
// stays small beside the mask (a 24-megapixel mask: 6 MB): a rectangle is reported
// clear only when every block it touches is, which may pass over fewer runs but
// never one that would draw.
class ClearMaskIndex {
public:
    // periodX/periodY: the tile pitch (width + spacing); the mask's own size when it
    // does not repeat.
    ClearMaskIndex(const FastBitmap& mask, long long periodX, long long periodY);

    // Columns x0..x1 and rows y0..y1, inclusive, all non-negative.
    bool clear(long long x0, long long x1, long long y0, long long y1) const;

private:
    static constexpr int kBlock = 4;

    // Blocks that hold a set sample in the blocks [0, x) x [0, y).
    std::uint32_t setBefore(long long x, long long y) const;
    // Samples x0..x1, y0..y1 of one period, inclusive; the parts beyond the mask are gaps.
    bool setIn(long long x0, long long x1, long long y0, long long y1) const;

    int m_width = 0;
    int m_height = 0;
    int m_blocksAcross = 0;
    long long m_periodX = 1;
    long long m_periodY = 1;
    bool m_allClear = true;
    std::vector<std::uint32_t> m_prefix; // (blocks across + 1) x (blocks down + 1)
};

} // namespace lumigraf
