#pragma once

#include <cstdint>

namespace lumigraf {

// Largest picture the program accepts. A header claiming more is refused before
// anything is allocated, so a hostile file cannot exhaust memory.
inline constexpr int kMaxDimension = 65535;
inline constexpr std::int64_t kMaxPixels = std::int64_t(1) << 28; // 268 megapixels

// Throws Error when width x height is not a picture we are willing to allocate.
void checkDimensions(std::int64_t width, std::int64_t height);

} // namespace lumigraf
