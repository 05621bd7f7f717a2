#pragma once

#include "../../Codec.h"

namespace lumigraf::tiff {

// Encodes one picture as a single-directory TIFF.
void writeTiff(const Picture& picture, const WriteOptions& options, Bytes& out);
// Sides are 32-bit fields, beyond the program's own bound.
inline constexpr WriterLimits kWriterLimits{.depths = kEveryDepthWithTwoBits, .alpha = true};

} // namespace lumigraf::tiff
