/*
 * Builds a table of running sums over blocks of the mask and uses it to tell whether a rectangle
 * is clear. The constructor marks each block holding a nonzero byte and sums the marks; clear()
 * folds a rectangle into one period as up to four pieces, and setIn() counts the set blocks under
 * each with four lookups. The table keeps no link to the mask, so later changes to the mask are
 * not seen.
 */
#include "ClearMaskIndex.h"

#include <algorithm>
#include <array>

namespace lumigraf {

ClearMaskIndex::ClearMaskIndex(const FastBitmap& mask, long long periodX, long long periodY)
    : m_width(mask.width()), m_height(mask.height()), m_periodX(periodX), m_periodY(periodY) {
    // m_allClear stays true and m_prefix empty here, so clear() must test the flag before it
    // divides by a period or reads the table.
    if (mask.empty() || periodX <= 0 || periodY <= 0) {
        return; // nothing is drawn: every rectangle is clear
    }
    m_blocksAcross = (m_width + kBlock - 1) / kBlock;
    const int blocksDown = (m_height + kBlock - 1) / kBlock;
    // Which blocks hold a set sample, then the running sums over them.
    std::vector<std::uint8_t> set(static_cast<std::size_t>(m_blocksAcross) *
                                  static_cast<std::size_t>(blocksDown));
    for (int y = 0; y < m_height; ++y) {
        const std::uint8_t* row = mask.row(y);
        std::uint8_t* blocks = set.data() + static_cast<std::size_t>(y / kBlock) * m_blocksAcross;
        for (int x = 0; x < m_width; ++x) {
            blocks[x / kBlock] |= row[3 * x] | row[3 * x + 1] | row[3 * x + 2];
        }
    }
    const std::size_t stride = static_cast<std::size_t>(m_blocksAcross) + 1;
    // The extra first row and column stay zero, so blocks on the top and left edges need no
    // special case.
    m_prefix.assign(stride * (static_cast<std::size_t>(blocksDown) + 1), 0);
    for (int by = 0; by < blocksDown; ++by) {
        const std::uint8_t* blocks = set.data() + static_cast<std::size_t>(by) * m_blocksAcross;
        std::uint32_t* here = m_prefix.data() + stride * (static_cast<std::size_t>(by) + 1);
        const std::uint32_t* above = here - stride;
        std::uint32_t inRow = 0;
        for (int bx = 0; bx < m_blocksAcross; ++bx) {
            inRow += blocks[bx] != 0;
            here[bx + 1] = above[bx + 1] + inRow;
        }
    }
    m_allClear = m_prefix.back() == 0;
}

std::uint32_t ClearMaskIndex::setBefore(long long x, long long y) const {
    const std::size_t stride = static_cast<std::size_t>(m_blocksAcross) + 1;
    return m_prefix[stride * static_cast<std::size_t>(y) + static_cast<std::size_t>(x)];
}

bool ClearMaskIndex::setIn(long long x0, long long x1, long long y0, long long y1) const {
    // A piece wholly in the gap ends up empty: with width 10, columns 11 to 14 become 11 to 9.
    x1 = std::min<long long>(x1, m_width - 1);
    y1 = std::min<long long>(y1, m_height - 1);
    if (x0 > x1 || y0 > y1) {
        return false;
    }
    // Block ends are exclusive, as setBefore expects: samples 5 to 9 touch blocks 1 and 2, giving
    // bx0 = 1 and bx1 = 3.
    const long long bx0 = x0 / kBlock;
    const long long bx1 = x1 / kBlock + 1;
    const long long by0 = y0 / kBlock;
    const long long by1 = y1 / kBlock + 1;
    return setBefore(bx1, by1) - setBefore(bx0, by1) - setBefore(bx1, by0) + setBefore(bx0, by0) !=
           0;
}

bool ClearMaskIndex::clear(long long x0, long long x1, long long y0, long long y1) const {
    if (m_allClear) {
        return true;
    }
    // Split each range where it wraps round the period: at most two pieces each.
    struct Piece {
        long long first, last;
    };
    const auto pieces = [](long long first, long long last, long long period) {
        std::array<Piece, 2> out{Piece{0, -1}, Piece{0, -1}};
        // This test comes first because the split below allows for a single wrap only.
        if (last - first + 1 >= period) {
            out[0] = {0, period - 1};
            return out;
        }
        // With period 10, the range 8 to 13 gives a = 8 and b = 13, hence the pieces 8 to 9 and 0
        // to 3.
        const long long a = first % period;
        const long long b = a + (last - first);
        if (b < period) {
            out[0] = {a, b};
        } else {
            out[0] = {a, period - 1};
            out[1] = {0, b - period};
        }
        return out;
    };
    for (const Piece& across : pieces(x0, x1, m_periodX)) {
        for (const Piece& down : pieces(y0, y1, m_periodY)) {
            if (across.first <= across.last && down.first <= down.last &&
                setIn(across.first, across.last, down.first, down.last)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace lumigraf
