#pragma once

#include <algorithm>
#include <cmath>

// Exact integer helpers of the frame's shapes: the outlines are decided with integers
// so that a shape is the same on every machine and mirror-symmetric to the pixel.
namespace lumigraf::frame {

__extension__ typedef __int128 Int128;

// Insets and pen widths beyond any picture's size change nothing; holding them here
// keeps every product inside 64 bits.
inline constexpr long long kFarOutside = 1LL << 18;

inline long long floorDiv(long long a, long long b) {
    const long long q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

inline long long ceilDiv(long long a, long long b) {
    const long long q = a / b;
    return (a % b != 0 && ((a < 0) == (b < 0))) ? q + 1 : q;
}

// In doubled coordinates, where the offsets from a picture's centre are integers: the
// largest u >= 0 of the given parity with u^2 / rx^2 + v^2 / ry^2 <= 1 (< 1 when
// strict), or -1 when there is none.
inline long long ellipseReach(long long rx, long long ry, long long v, long long parity,
                              bool strict) {
    if (rx <= 0 || ry <= 0) {
        return -1;
    }
    const Int128 rx2 = Int128(rx) * rx;
    const Int128 ry2 = Int128(ry) * ry;
    const Int128 limit = rx2 * (ry2 - Int128(v) * v); // u^2 ry^2 against this
    const auto inside = [&](long long u) {
        const Int128 left = Int128(u) * u * ry2;
        return strict ? left < limit : left <= limit;
    };
    if (limit < 0 || (strict && limit == 0)) {
        return -1;
    }
    const double guess =
        double(rx) * std::sqrt(std::max(0.0, 1.0 - (double(v) / ry) * (v / double(ry))));
    long long u = static_cast<long long>(guess);
    while (u >= 0 && !inside(u)) {
        --u;
    }
    while (inside(u + 1)) {
        ++u;
    }
    if (u >= 0 && (u & 1) != (parity & 1)) {
        --u;
    }
    return u;
}

} // namespace lumigraf::frame
