/*
 * Builds the green-sorted copy of the palette and the cache tables, then answers cache misses with
 * an exact search. The search starts at the wanted green and walks up, then down, and each walk
 * ends once the green difference alone rules out the remaining entries.
 */
#include "NearestColor.h"

#include "../Error.h"

#include <algorithm>
#include <limits>

namespace lumigraf::quantize {

namespace {

// The table has 2^(3 * bits) slots: 4096, 32768 or 262144. Small pictures thus avoid clearing a
// large table.
int cacheBits(std::size_t pixels) {
    if (pixels <= 4096) {
        return 4;
    }
    return pixels <= 262144 ? 5 : 6;
}

} // namespace

// m_bits must be initialised before m_keys, whose size depends on it. Zeroed keys lack kValid, so
// even black misses on its first lookup.
NearestColor::NearestColor(const std::vector<Rgb>& palette, std::size_t pixels)
    : m_bits(cacheBits(pixels)), m_keys(std::size_t(1) << (3 * m_bits), 0),
      m_values(m_keys.size(), 0) {
    if (palette.empty() || palette.size() > 256) {
        throw Error("a palette must hold 1 to 256 colours, not " + std::to_string(palette.size()));
    }
    m_byGreen.reserve(palette.size());
    for (std::size_t i = 0; i < palette.size(); ++i) {
        m_byGreen.push_back({palette[i].r, palette[i].g, palette[i].b, static_cast<int>(i)});
    }
    std::stable_sort(m_byGreen.begin(), m_byGreen.end(),
                     [](const Entry& a, const Entry& b) { return a.g < b.g; });
}

std::uint8_t NearestColor::search(int r, int g, int b) const {
    int best = std::numeric_limits<int>::max();
    int bestIndex = 0;
    const auto consider = [&](const Entry& e) {
        const int dr = e.r - r;
        const int dg = e.g - g;
        const int db = e.b - b;
        const int d = dr * dr + dg * dg + db * db;
        // Sorting by green loses palette order, so ties are settled by the original index.
        if (d < best || (d == best && e.index < bestIndex)) {
            best = d;
            bestIndex = e.index;
        }
    };
    const auto start = std::lower_bound(m_byGreen.begin(), m_byGreen.end(), g,
                                        [](const Entry& e, int value) { return e.g < value; });
    // Equal distance must still be examined: a tie may have a lower index.
    for (auto it = start; it != m_byGreen.end(); ++it) {
        const int dg = it->g - g;
        // With a best squared distance of 25, an entry 6 greens away contributes 36 already, and
        // later ones are no nearer.
        if (dg * dg > best) {
            break;
        }
        consider(*it);
    }
    for (auto it = start; it != m_byGreen.begin();) {
        --it;
        const int dg = g - it->g;
        if (dg * dg > best) {
            break;
        }
        consider(*it);
    }
    return static_cast<std::uint8_t>(bestIndex);
}

} // namespace lumigraf::quantize
