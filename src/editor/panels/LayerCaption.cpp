/*
 * Builds the short texts that the layer list writes beside a frame, crop or resize row. The
 * functions keep no state and work only from the settings and sizes handed to them.
 */
#include "LayerCaption.h"

#include "layers/Rounding.h"

#include <cstdlib>

namespace lumigraf::editor {

namespace {

std::string sizeText(long long width, long long height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

} // namespace

// Texture and Pattern bring their own trailing space, so the parts join without separators; with
// all three off the caption is empty.
std::string frameCaption(const TFrameSettings& settings) {
    std::string caption;
    if (settings.Texture) {
        caption += "Texture ";
    }
    if (settings.Pattern) {
        caption += "Pattern ";
    }
    if (settings.OuterLine) {
        caption += "Outer Line";
    }
    return caption;
}

LayerCaption cropCaption(const TCropSettings& s, BitmapSize work, double scaleX, double scaleY) {
    LayerCaption caption;
    // Dividing by the preview scale turns working pixels into original ones: 500 at a scale of 0.5
    // is 1000. Neither scale may be zero.
    caption.first =
        sizeText(roundEven(work.width / scaleX), roundEven(work.height / scaleY)) + " -->";
    if (s.PercentMode) {
        const long long left = roundEven(s.LeftPercent / 100 * work.width);
        const long long right = roundEven(s.RightPercent / 100 * work.width);
        const long long top = roundEven(s.TopPercent / 100 * work.height);
        const long long bottom = roundEven(s.BottomPercent / 100 * work.height);
        // The edges are rounded to working pixels before subtracting, so edges at 50 and 350 with
        // a scale of 0.5 give 600. The absolute value covers swapped edges.
        caption.second = sizeText(roundEven(std::llabs(right - left) / scaleX),
                                  roundEven(std::llabs(bottom - top) / scaleY));
    } else {
        // Pixel edges are not scaled; widening them first keeps the subtraction from overflowing
        // int.
        caption.second = sizeText(std::llabs(static_cast<long long>(s.RightPixel) - s.LeftPixel),
                                  std::llabs(static_cast<long long>(s.BottomPixel) - s.TopPixel));
    }
    return caption;
}

LayerCaption resizeCaption(const ResizeBoxes& boxes) {
    LayerCaption caption;
    caption.first = boxes.originalWidth + "x" + boxes.originalHeight + " -->";
    caption.second = boxes.pixelMode ? boxes.newWidth + "x" + boxes.newHeight : "??? x ???";
    return caption;
}

} // namespace lumigraf::editor
