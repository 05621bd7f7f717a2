/*
 * Tells for one crop handle whether the mouse is on it, which cursor it shows and which edges it
 * moves. The functions keep no state and share only the CropHandle value. Grip zones can overlap,
 * so a caller looking for the handle under the mouse has to try them in kCropHandles order and
 * stop at the first hit.
 */
#include "CropHandles.h"

#include <cmath>

namespace lumigraf::editor::canvas {
namespace {

bool near(double value, double edge, double tolerance) {
    return std::abs(value - edge) < tolerance;
}

// Along an edge, away from the corners' zones.
bool between(double value, double low, double high, double tolerance) {
    // A side no longer than twice the tolerance has no such stretch: from 100 to 115 with
    // tolerance 8, a value would have to lie above 108 and below 107.
    return low + tolerance < value && value < high - tolerance;
}

} // namespace

double handleTolerance(QSizeF fullSize) {
    return fullSize.width() >= 1024 || fullSize.height() >= 768 ? 16 : 8;
}

// In a small box several corners can match: with a width of 10 and a tolerance of 8, the middle is
// near both the left and right edges. The test order then decides.
bool hitsHandle(CropHandle handle, QPointF mouse, const CropBox& box, double t) {
    const double x = mouse.x();
    const double y = mouse.y();
    switch (handle) {
    case CropHandle::TopLeft:
        return near(x, box.left, t) && near(y, box.top, t);
    case CropHandle::TopRight:
        return near(x, box.right, t) && near(y, box.top, t);
    case CropHandle::BottomRight:
        return near(x, box.right, t) && near(y, box.bottom, t);
    case CropHandle::BottomLeft:
        return near(x, box.left, t) && near(y, box.bottom, t);
    case CropHandle::Left:
        return near(x, box.left, t) && between(y, box.top, box.bottom, t);
    case CropHandle::Right:
        return near(x, box.right, t) && between(y, box.top, box.bottom, t);
    case CropHandle::Top:
        return between(x, box.left, box.right, t) && near(y, box.top, t);
    case CropHandle::Bottom:
        return between(x, box.left, box.right, t) && near(y, box.bottom, t);
    }
    // Reached only by a value outside the enumeration; with no default case, compilers can warn
    // about an enumerator left out above.
    return false;
}

CanvasCursor handleCursor(CropHandle handle) {
    switch (handle) {
    case CropHandle::TopLeft:
    // Opposite corners lie on the same diagonal, so they share a cursor.
    case CropHandle::BottomRight:
        return CanvasCursor::ResizeNwSe;
    case CropHandle::TopRight:
    case CropHandle::BottomLeft:
        return CanvasCursor::ResizeNeSw;
    case CropHandle::Left:
    case CropHandle::Right:
        return CanvasCursor::SplitHorizontal;
    case CropHandle::Top:
    case CropHandle::Bottom:
        return CanvasCursor::SplitVertical;
    }
    return CanvasCursor::Arrow;
}

// A corner moves one edge per axis. A side handle leaves the other axis at None, so the mouse's
// movement along it changes nothing.
HandleEdges handleEdges(CropHandle handle) {
    switch (handle) {
    case CropHandle::TopLeft:
        return {CropEdge::Left, CropEdge::Top};
    case CropHandle::TopRight:
        return {CropEdge::Right, CropEdge::Top};
    case CropHandle::BottomRight:
        return {CropEdge::Right, CropEdge::Bottom};
    case CropHandle::BottomLeft:
        return {CropEdge::Left, CropEdge::Bottom};
    case CropHandle::Left:
        return {CropEdge::Left, CropEdge::None};
    case CropHandle::Right:
        return {CropEdge::Right, CropEdge::None};
    case CropHandle::Top:
        return {CropEdge::None, CropEdge::Top};
    case CropHandle::Bottom:
        return {CropEdge::None, CropEdge::Bottom};
    }
    return {};
}

} // namespace lumigraf::editor::canvas
