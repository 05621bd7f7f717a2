#pragma once

#include "PixelRows.h"

namespace lumigraf::resample {

// Every destination pixel takes the source pixel under its centre:
// floor((d + 0.5) * src / dst) along each axis.
void nearestStretch(const ConstPixelRows& src, const PixelRows& dst);

} // namespace lumigraf::resample
