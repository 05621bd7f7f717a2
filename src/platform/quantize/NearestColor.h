#pragma once

#include "../Picture.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumigraf::quantize {

// Exact nearest palette colour by squared RGB distance, fast enough for pictures of
// many megapixels: answers are cached by the colour's top bits (checked against the
// exact colour), and a miss searches the palette sorted by green outwards from the
// colour's own green, stopping once green alone is farther than the best found.
class NearestColor {
public:
    // The palette must hold 1 to 256 colours; throws Error otherwise.
    // The cache grows with the number of pixels to be looked up.
    NearestColor(const std::vector<Rgb>& palette, std::size_t pixels);

    std::uint8_t operator()(int r, int g, int b) {
        const std::uint32_t rgb = (static_cast<std::uint32_t>(r) << 16) |
                                  (static_cast<std::uint32_t>(g) << 8) |
                                  static_cast<std::uint32_t>(b);
        const int drop = 8 - m_bits;
        const std::uint32_t slot = (static_cast<std::uint32_t>(r >> drop) << (2 * m_bits)) |
                                   (static_cast<std::uint32_t>(g >> drop) << m_bits) |
                                   static_cast<std::uint32_t>(b >> drop);
        if (m_keys[slot] != (rgb | kValid)) {
            m_keys[slot] = rgb | kValid;
            m_values[slot] = search(r, g, b);
        }
        return m_values[slot];
    }

private:
    static constexpr std::uint32_t kValid = 1u << 24;

    struct Entry {
        int r;
        int g;
        int b;
        int index;
    };

    std::uint8_t search(int r, int g, int b) const;

    int m_bits; // top bits of each channel that pick a cache slot
    std::vector<Entry> m_byGreen;
    std::vector<std::uint32_t> m_keys;  // the exact colour held in each slot, with kValid
    std::vector<std::uint8_t> m_values; // its palette index
};

} // namespace lumigraf::quantize
