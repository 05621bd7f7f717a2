#pragma once

#include "FilterKernels.h"

#include <algorithm>
#include <cstdint>

namespace lumigraf::resample {

// Between the two passes values keep kInterBits fractional bits, clamped to 0..255 so
// that they fit 16 bits. Since the absolute weights of Lanczos3 add up to less than 2,
// every weighted sum stays below 2^15 * 2^15 and fits 32 bits.
inline constexpr int kInterBits = 7;
inline constexpr int kInterMax = 255 << kInterBits;
using Inter = std::int16_t;

// The shifts that bring a weighted sum back: bytes to the intermediate form, the
// intermediate form to bytes, and bytes to bytes in a single pass.
inline constexpr int kToInter = kWeightBits - kInterBits;
inline constexpr int kFromInter = kWeightBits + kInterBits;
inline constexpr int kToBytes = kWeightBits;

template <typename Out> inline constexpr int kMaxOf = 255;
template <> inline constexpr int kMaxOf<Inter> = kInterMax;

// Rounds a weighted sum shifted right by Shift and clamps it to what Out holds.
template <typename Out, int Shift> inline Out narrow(int sum) {
    const int v = (sum + (1 << (Shift - 1))) >> Shift;
    return static_cast<Out>(std::clamp(v, 0, kMaxOf<Out>));
}

// Two weights in one 32-bit word, the second in the upper half, as a 16-bit multiply-add
// that takes two taps at once wants them.
inline std::int32_t weightPair(std::int16_t first, std::int16_t second) {
    return static_cast<std::int32_t>(
        static_cast<std::uint16_t>(first) |
        (static_cast<std::uint32_t>(static_cast<std::uint16_t>(second)) << 16));
}

} // namespace lumigraf::resample
