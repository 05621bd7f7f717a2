#pragma once

#include "platform/FastBitmap.h"

namespace lumigraf::editor {

// Blends the selection mark onto the strip with its top-left corner at (x, y): every
// mark pixel whose mask pixel is not black is mixed with the strip's, the mask's grey
// level (the mean of its three channels) / 255 being the mark's weight.
void blendSelectionMark(FastBitmap& strip, int x, int y, const FastBitmap& mark,
                        const FastBitmap& mask);

} // namespace lumigraf::editor
