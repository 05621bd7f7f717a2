/*
 * Turns the crop panel's values into the outlines drawn over the canvas. CropRect converts them to
 * ResultBitmap pixels, cropRectOnCanvas applies the zoom, margin and scroll of the last paint, and
 * cropOverlayShapes builds the frames and grips from the result.
 */
#include "CropOverlay.h"

#include "layers/Rounding.h"

#include <QPoint>
#include <array>

namespace lumigraf::editor::canvas {
namespace {

int rounded(double value) {
    return static_cast<int>(roundEven(value));
}

// The corners, then the middles of the left, right, top and bottom edges: the order
// of the crop handles.
std::array<QPoint, 8> handleCentres(const RectEdges& r) {
    // Halving the difference truncates toward zero, so the middle leans to the left or top edge:
    // 10 and 15 give 12.
    const int midX = r.left + (r.right - r.left) / 2;
    const int midY = r.top + (r.bottom - r.top) / 2;
    return {QPoint(r.left, r.top),    QPoint(r.right, r.top), QPoint(r.right, r.bottom),
            QPoint(r.left, r.bottom), QPoint(r.left, midY),   QPoint(r.right, midY),
            QPoint(midX, r.top),      QPoint(midX, r.bottom)};
}

void addHandles(std::vector<OverlayShape>& shapes, const RectEdges& r, QColor colour, int half) {
    for (const QPoint centre : handleCentres(r)) {
        shapes.push_back(
            {colour,
             false,
             {centre.x() - half, centre.y() - half, centre.x() + half, centre.y() + half}});
    }
}

} // namespace

bool cropOverlayShown(TLayerKind currentTab, bool stackHasCropLayer, bool firstCropLayerEnabled) {
    // Without a crop layer in the stack, firstCropLayerEnabled is ignored.
    return currentTab == lkCrop && (!stackHasCropLayer || firstCropLayerEnabled);
}

RectEdges CropRect(const CropPanelValues& panel, QSize picture, PreviewScale scale) {
    // Percentages apply directly to the ResultBitmap size, so `scale` plays no part: 25 % of 800
    // is 200. Pixel values refer to the full-size picture and need it: 1000 at scale 0.5 is 500.
    if (panel.units == CropUnits::Percent) {
        const double w = picture.width();
        const double h = picture.height();
        return {rounded(w * panel.left / 100), rounded(h * panel.top / 100),
                rounded(w * panel.right / 100), rounded(h * panel.bottom / 100)};
    }
    // Unscaled whole pixels pass through the rounding unchanged.
    return {rounded(panel.left * scale.x), rounded(panel.top * scale.y),
            rounded(panel.right * scale.x), rounded(panel.bottom * scale.y)};
}

RectEdges cropRectOnCanvas(const RectEdges& r, const CanvasMapping& m) {
    // Margin and scroll are already canvas pixels, so only the picture coordinate is zoomed: 103
    // at zoom 0.25 rounds to 26, and a margin of 10 makes it 36.
    const auto x = [&m](int value) {
        return rounded(value * m.DisplayZoomX) + m.marginLeft - m.scroll.x();
    };
    const auto y = [&m](int value) {
        return rounded(value * m.DisplayZoomY) + m.marginTop - m.scroll.y();
    };
    return {x(r.left), y(r.top), x(r.right), y(r.bottom)};
}

std::vector<OverlayShape> cropOverlayShapes(const RectEdges& r) {
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    std::vector<OverlayShape> shapes;
    // Two frames and two sets of eight grips.
    shapes.reserve(18);
    shapes.push_back({white, true, r});
    addHandles(shapes, r, white, 3);
    shapes.push_back({black, true, {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}});
    // The black grips keep the white ones' centres; half a side of 4 instead of 3 puts their
    // outline one pixel further out.
    addHandles(shapes, r, black, 4);
    return shapes;
}

} // namespace lumigraf::editor::canvas
