#pragma once

#include <cstdint>

namespace lumigraf {

// floor(a * d / 256) for opacity a = 0..255 and difference d = -255..255. Every
// blend adds such an entry to the destination: out = dst + floor(a * (src - dst) / 256).
class BlendTable {
public:
    static const BlendTable& instance();
    int at(int alpha, int difference) const { return m_entries[alpha][difference + 255]; }

private:
    BlendTable();
    std::int16_t m_entries[256][511];
};

} // namespace lumigraf
