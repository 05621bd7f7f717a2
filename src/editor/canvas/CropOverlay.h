#pragma once

#include "CanvasMapping.h"
#include "CropPanelValues.h"
#include "RectEdges.h"
#include "layers/LayerRecords.h"

#include <QColor>
#include <QSize>
#include <vector>

namespace lumigraf::editor::canvas {

// The overlay belongs to the crop tab, and stays away while the crop it would show is
// switched off: the first crop layer of the stack, when there is one, decides.
bool cropOverlayShown(TLayerKind currentTab, bool stackHasCropLayer, bool firstCropLayerEnabled);

// CropRect: the panel's rectangle in ResultBitmap pixels (`picture` is its size).
RectEdges CropRect(const CropPanelValues& panel, QSize picture, PreviewScale scale);

// CropRect moved onto the canvas as the last paint placed the picture.
RectEdges cropRectOnCanvas(const RectEdges& cropRect, const CanvasMapping& mapping);

// One rectangle outline of the overlay, in drawing order. Edges follow RectEdges:
// the outline covers left .. right - 1 and top .. bottom - 1.
struct OverlayShape {
    QColor colour;
    bool dotted = false;
    RectEdges edges;
    friend bool operator==(const OverlayShape&, const OverlayShape&) = default;
};

// A white dotted frame with eight white grips, framed and gripped again in black one
// pixel further out, so the rectangle shows on light and dark pictures alike.
std::vector<OverlayShape> cropOverlayShapes(const RectEdges& onCanvas);

} // namespace lumigraf::editor::canvas
