#pragma once

#include <cstdint>

namespace lumigraf {

// Mouse presses the editor and the list still have to swallow; reset to 0 whenever
// the editor opens.
inline std::int32_t IgnorePresses = 0;
// 1 while the editor window is open (set and cleared by the editor); the main
// window does not close meanwhile.
inline std::uint8_t EditorOpen = 0;

} // namespace lumigraf
