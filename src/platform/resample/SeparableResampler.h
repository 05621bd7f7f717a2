#pragma once

#include "PixelRows.h"
#include "Resample.h"

namespace lumigraf::resample {

// Box, Lanczos3 or Bell resample of src into dst (same channel count, neither empty, not
// the same memory), one axis at a time in whichever order costs less. Large pictures
// are shared among threads by bands of rows; the result does not depend on the split.
void resampleSeparable(const ConstPixelRows& src, const PixelRows& dst, ResampleFilter filter);

} // namespace lumigraf::resample
