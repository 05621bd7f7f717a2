#pragma once

#include "CanvasLayout.h"
#include "CropOverlay.h"
#include "platform/FastBitmap.h"

#include <QImage>
#include <vector>

namespace lumigraf::editor::canvas {

// The canvas as one off-screen picture: black, with the composed picture (WorkBitmap)
// placed as the layout says, resampled bilinearly as the batch resamples when the
// layout asks for it.
FastBitmap paintCanvasBitmap(const FastBitmap& work, const CanvasLayout& layout);

// Draws the overlay's outlines onto the canvas picture.
void paintOverlay(QImage& canvas, const std::vector<OverlayShape>& shapes);

// The whole canvas, ready to be copied to the screen in one operation so that drags
// never flicker. `overlay` is empty when the crop overlay is not shown.
QImage paintCanvasImage(const FastBitmap& work, const CanvasLayout& layout,
                        const std::vector<OverlayShape>& overlay);

} // namespace lumigraf::editor::canvas
