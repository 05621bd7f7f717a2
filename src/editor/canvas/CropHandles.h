#pragma once

#include "CanvasCursor.h"

#include <QPointF>
#include <QSizeF>
#include <array>

namespace lumigraf::editor::canvas {

// In the order the mouse tests them: a corner wins over the edges that meet there.
enum class CropHandle { TopLeft, TopRight, BottomRight, BottomLeft, Left, Right, Top, Bottom };
inline constexpr int kCropHandleCount = 8;
inline constexpr std::array<CropHandle, kCropHandleCount> kCropHandles = {
    CropHandle::TopLeft, CropHandle::TopRight, CropHandle::BottomRight, CropHandle::BottomLeft,
    CropHandle::Left,    CropHandle::Right,    CropHandle::Top,         CropHandle::Bottom};

// A crop rectangle in the unit the mouse is measured in.
struct CropBox {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// Large pictures get a wider grip: 16 when the full-size picture is at least 1024
// wide or 768 high, else 8, in the unit the handles are measured in.
double handleTolerance(QSizeF fullSize);

bool hitsHandle(CropHandle handle, QPointF mouse, const CropBox& box, double tolerance);

CanvasCursor handleCursor(CropHandle handle);

// Which edges a drag of the handle moves: the mouse's x movement goes to `xEdge`, its
// y movement to `yEdge`.
enum class CropEdge { None, Left, Top, Right, Bottom };
struct HandleEdges {
    CropEdge xEdge = CropEdge::None;
    CropEdge yEdge = CropEdge::None;
};
HandleEdges handleEdges(CropHandle handle);

} // namespace lumigraf::editor::canvas
