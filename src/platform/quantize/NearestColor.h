#pragma once

#include "../Picture.h"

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
    explicit NearestColor(const std::vector<Rgb>& palette);

    std::uint8_t operator()(int r, int g, int b) {
        const std::uint32_t rgb = (static_cast<std::uint32_t>(r) << 16) |
                                  (static_cast<std::uint32_t>(g) << 8) |
                                  static_cast<std::uint32_t>(b);
        const std::uint32_t slot =
            ((rgb >> 6) & 0x3f000u) | ((rgb >> 4) & 0xfc0u) | ((rgb >> 2) & 0x3fu);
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

    std::vector<Entry> m_byGreen;
    std::vector<std::uint32_t> m_keys;  // the exact colour held in each slot, with kValid
    std::vector<std::uint8_t> m_values; // its palette index
};

} // namespace lumigraf::quantize
