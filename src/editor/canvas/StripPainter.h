#pragma once

#include "ThumbnailStrip.h"

#include <QImage>
#include <functional>

namespace lumigraf::editor::canvas {

// Gives the 66 x 50 thumbnail of a picture of the list; a null image leaves its cell
// empty.
using ThumbnailSource = std::function<QImage(int index)>;

// The strip's back buffer for one paint: the grey background, the blue rectangle
// behind the current picture and the thumbnails. The window copies it to the strip at
// paint.bufferX.
QImage paintStripBuffer(const StripPaint& paint, const ThumbnailSource& thumbnail);

} // namespace lumigraf::editor::canvas
