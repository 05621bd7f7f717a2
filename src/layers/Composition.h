#pragma once

#include "platform/FastBitmap.h"
#include "platform/Picture.h"

#include <string>

namespace lumigraf {

// The 24-bit bitmap the layers are applied to, from a decoded picture. Pictures of
// the formats that carry transparency as an alpha channel are flattened onto black
// when named ".png", ".tga" (or ".kvo") or ".tif", not ".tiff"; `extension` is the
// file's, lower case, with the dot.
FastBitmap composingBitmap(const Picture& picture, const std::string& extension);

// Pictures above 800 x 600 pixels are edited at a size whose longer side is 800, so
// that every render during editing stays quick; lengths of the full-size picture are
// multiplied by the scales.
struct PreviewSize {
    int width = 0;
    int height = 0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    bool reduced() const { return scaleX != 1.0 || scaleY != 1.0; }
};
PreviewSize previewSize(int width, int height);

// The bitmap the editor shows and renders: composingBitmap, reduced by previewSize.
FastBitmap previewBitmap(const FastBitmap& full, const PreviewSize& size);

} // namespace lumigraf
