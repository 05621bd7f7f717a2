#pragma once

#include <cstdint>

namespace lumigraf {

// Set by the progress dialog's Cancel; long commands clear it when they start and
// stop at their next item once it is set.
inline std::uint8_t CancelRequested = 0;

} // namespace lumigraf
