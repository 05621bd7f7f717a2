#include "BlendTable.h"

namespace lumigraf {

BlendTable::BlendTable() {
    for (int a = 0; a < 256; ++a) {
        for (int d = -255; d <= 255; ++d) {
            // Floor division: toward minus infinity also for negative differences.
            const int product = a * d;
            const int q = product >= 0 ? product / 256 : -((-product + 255) / 256);
            m_entries[a][d + 255] = static_cast<std::int16_t>(q);
        }
    }
}

const BlendTable& BlendTable::instance() {
    static const BlendTable table;
    return table;
}

} // namespace lumigraf
