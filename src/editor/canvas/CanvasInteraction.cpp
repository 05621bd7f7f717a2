/*
 * Turns mouse and space-bar events on the canvas into responses the window carries out: new crop
 * box texts, a watermark drag, scroll positions, a paint or a render. A press stores the position
 * and sets the pressed flag; a handled move works on the step since that position and then
 * advances it; a release clears the drag state. On the crop tab a move tries hover, then the
 * handles, then moving the whole box, while a hand cursor leads to panning instead. The cursor is
 * itself state: later calls read it to tell which drag is under way.
 */
#include "CanvasInteraction.h"

#include "layers/Rounding.h"

#include <algorithm>
#include <utility>

namespace lumigraf::editor::canvas {
namespace {

// Numbers go into the boxes the way the program writes numbers: shortest form, up to
// fifteen significant digits.
QString boxText(double value) {
    return QString::number(value, 'g', 15);
}

QString pixelText(double value) {
    return QString::number(roundEven(value));
}

// The crop rectangle, the mouse and the handles' grip in the unit the panel works in:
// ResultBitmap pixels for percentages, full-size picture pixels for pixel values.
struct Measured {
    CropBox box;
    QPointF mouse;
    double tolerance = 8;
};

// The scale takes full-size pixels to ResultBitmap pixels, so dividing by it goes back: 400 pixels
// at scale 0.5 are 800. The tolerance comes from the full size in both units.
Measured measure(QPoint pos, const CanvasContext& c) {
    const QPointF picture = c.mapping.pictureAt(pos);
    const QSizeF full(c.picture.width() / c.scale.x, c.picture.height() / c.scale.y);
    const CropPanelValues& v = c.crop;
    Measured m;
    m.tolerance = handleTolerance(full);
    if (v.units == CropUnits::Percent) {
        const double w = c.picture.width();
        const double h = c.picture.height();
        m.box = {w * v.left / 100, h * v.top / 100, w * v.right / 100, h * v.bottom / 100};
        m.mouse = picture;
    } else {
        m.box = {v.left, v.top, v.right, v.bottom};
        m.mouse = QPointF(picture.x() / c.scale.x, picture.y() / c.scale.y);
    }
    return m;
}

// Strict on all four sides, so with an inset of 5 a box 10 or less wide or high has no inside.
bool inside(QPointF p, const CropBox& box, double inset) {
    return box.left + inset < p.x() && p.x() < box.right - inset && box.top + inset < p.y() &&
           p.y() < box.bottom - inset;
}

double edgeValue(const CropPanelValues& v, CropEdge edge) {
    switch (edge) {
    case CropEdge::Left:
        return v.left;
    case CropEdge::Top:
        return v.top;
    case CropEdge::Right:
        return v.right;
    case CropEdge::Bottom:
        return v.bottom;
    case CropEdge::None:
        break;
    }
    return 0;
}

void writeEdge(CropBoxTexts& texts, CropEdge edge, QString text) {
    switch (edge) {
    case CropEdge::Left:
        texts.left = std::move(text);
        break;
    case CropEdge::Top:
        texts.top = std::move(text);
        break;
    case CropEdge::Right:
        texts.right = std::move(text);
        break;
    case CropEdge::Bottom:
        texts.bottom = std::move(text);
        break;
    case CropEdge::None:
        break;
    }
}

// A handle step of `delta` canvas pixels along one axis, as the edge's new box text.
QString steppedEdge(const CanvasContext& c, CropEdge edge, int delta, bool horizontal) {
    // At zoom 0.5 on a 400-pixel side, 10 canvas pixels are 20 bitmap pixels, or 5 percent; in
    // pixel units with scale 0.5 they are 40 full-size pixels.
    const double zoom = horizontal ? c.mapping.DisplayZoomX : c.mapping.DisplayZoomY;
    const double value = edgeValue(c.crop, edge);
    if (c.crop.units == CropUnits::Percent) {
        const double side = horizontal ? c.picture.width() : c.picture.height();
        return boxText(value + delta / zoom / side * 100);
    }
    const double scale = horizontal ? c.scale.x : c.scale.y;
    return pixelText(value + delta / zoom / scale);
}

// [low, high] moved by `by` percent, stopped at 0 and 100 with its size kept.
std::pair<double, double> movedWithinPicture(double low, double high, double by) {
    // Both ends get the same correction: 60 to 90 moved by 20 would end at 110, so it becomes 70
    // to 100; 10 to 40 moved by -20 becomes 0 to 30.
    if (by >= 0) {
        if (high + by > 100) {
            return {low + 100 - high, 100};
        }
        return {low + by, high + by};
    }
    if (low + by >= 0) {
        return {low + by, high + by};
    }
    return {0, high - low};
}

// Gives no drag when the stack already holds a layer of the tab's kind but the selected row is of
// another kind or absent. A step of 50 pixels at zoom 0.5 on a 400-pixel width gives dx 0.25.
std::optional<WatermarkDrag> watermarkDrag(const CanvasContext& c, QPoint delta) {
    WatermarkDrag drag;
    drag.dx = delta.x() / c.mapping.DisplayZoomX / c.picture.width();
    drag.dy = delta.y() / c.mapping.DisplayZoomY / c.picture.height();
    if (c.tab != lkText && c.tab != lkImage) {
        return std::nullopt;
    }
    drag.kind = c.tab;
    const bool kindInStack = c.tab == lkText ? c.hasTextLayer : c.hasImageLayer;
    if (!kindInStack) {
        drag.target = WatermarkDrag::Target::PanelBoxes;
        return drag;
    }
    if (c.selectedLayer == c.tab) {
        drag.target = WatermarkDrag::Target::SelectedLayer;
        return drag;
    }
    return std::nullopt;
}

} // namespace

CanvasResponse CanvasInteraction::mouseDown(MouseButton button, QPoint pos, TLayerKind tab,
                                            int& ignorePresses) {
    if (button == MouseButton::Right) {
        m_cursor = tabCursor(tab);
        return {};
    }
    if (button == MouseButton::Middle) {
        m_cursor = CanvasCursor::Hand;
    }
    // An ignored press sets neither the pressed flag nor the start position, so it starts no drag.
    if (ignorePresses > 0) {
        --ignorePresses;
        return {};
    }
    m_pointerPressed = true;
    m_lastMousePos = pos;
    return {};
}

// Clearing both crop latches lets the next press choose afresh between a handle and the whole box;
// otherwise the old handle would still match wherever the mouse is.
CanvasResponse CanvasInteraction::mouseUp(TLayerKind tab) {
    if (m_cursor == CanvasCursor::Hand) {
        m_cursor = tabCursor(tab);
    }
    m_pointerPressed = false;
    m_cropDragPart.fill(false);
    m_cropMoving = false;
    return {.request = CanvasRequest::Render};
}

CanvasResponse CanvasInteraction::doubleClick(bool settingsDialogShowing, int& ignorePresses) {
    // A count of 2 with the dialog showing marks the double click to swallow; the 1 left over
    // still drops one later press.
    if (settingsDialogShowing && ignorePresses == 2) {
        ignorePresses = 1;
        return {};
    }
    ignorePresses = 1;
    return {.fullScreen = true};
}

CanvasResponse CanvasInteraction::spaceDown(bool anyBarEnabled) {
    if (anyBarEnabled) {
        m_cursor = CanvasCursor::Hand;
    }
    return {.keyConsumed = true};
}

CanvasResponse CanvasInteraction::spaceUp(TLayerKind tab) {
    m_cursor = tabCursor(tab);
    return {.keyConsumed = true};
}

CanvasResponse CanvasInteraction::mouseMove(QPoint pos, const CanvasContext& c) {
    // Without a picture there is nothing to measure a position or a step against.
    const bool measurable =
        !c.picture.isEmpty() && c.mapping.DisplayZoomX > 0 && c.mapping.DisplayZoomY > 0;
    const QPoint delta = pos - m_lastMousePos;
    if (c.tab == lkCrop && measurable) {
        if (cropHover(pos, c)) {
            return {};
        }
        if (auto handled = cropHandles(pos, c, delta)) {
            return *handled;
        }
        if (m_pointerPressed && m_cursor != CanvasCursor::Hand) {
            return cropMove(pos, c, delta);
        }
    }
    if (!m_pointerPressed) {
        return {};
    }
    // Panning comes before the measurable test because it uses only mouse steps and bar positions,
    // with no zoom or picture size to divide by.
    if (m_cursor == CanvasCursor::Hand) {
        return pan(pos, c);
    }
    if (!measurable) {
        return {};
    }
    CanvasResponse response{.request = CanvasRequest::Render};
    response.watermark = watermarkDrag(c, delta);
    m_lastMousePos = pos;
    return response;
}

bool CanvasInteraction::cropHover(QPoint pos, const CanvasContext& c) {
    // While the button is held the cursor stays as the last hover set it: Move then tells
    // cropHandles to stand aside and percentMove to go on even when the mouse leaves the box.
    if (m_pointerPressed || m_cursor == CanvasCursor::Hand) {
        return false;
    }
    m_cursor = CanvasCursor::Arrow;
    const Measured m = measure(pos, c);
    // The inner band of 5 is left to the edge handles.
    if (inside(m.mouse, m.box, 5)) {
        m_cursor = CanvasCursor::Move;
        return true;
    }
    return false;
}

// Returns nothing when no handle is concerned, which lets mouseMove try cropMove; an empty
// response means a mere hover over a handle, and the move ends there.
std::optional<CanvasResponse> CanvasInteraction::cropHandles(QPoint pos, const CanvasContext& c,
                                                             QPoint delta) {
    if (m_cropMoving || m_cursor == CanvasCursor::Hand || m_cursor == CanvasCursor::Move) {
        return std::nullopt;
    }
    m_cursor = CanvasCursor::Arrow;
    const Measured m = measure(pos, c);
    // The first match in kCropHandles order wins, so where grips overlap only one handle acts.
    for (const CropHandle handle : kCropHandles) {
        // The handle a drag started on keeps it when the mouse outruns its grip.
        if (!m_cropDragPart[index(handle)] && !hitsHandle(handle, m.mouse, m.box, m.tolerance)) {
            continue;
        }
        m_cursor = handleCursor(handle);
        if (!m_pointerPressed) {
            return CanvasResponse{};
        }
        m_cropDragPart[index(handle)] = true;
        CanvasResponse response{.request = CanvasRequest::Render};
        const HandleEdges edges = handleEdges(handle);
        if (edges.xEdge != CropEdge::None) {
            writeEdge(response.crop, edges.xEdge, steppedEdge(c, edges.xEdge, delta.x(), true));
        }
        if (edges.yEdge != CropEdge::None) {
            writeEdge(response.crop, edges.yEdge, steppedEdge(c, edges.yEdge, delta.y(), false));
        }
        m_lastMousePos = pos;
        return response;
    }
    return std::nullopt;
}

CanvasResponse CanvasInteraction::cropMove(QPoint pos, const CanvasContext& c, QPoint delta) {
    return c.crop.units == CropUnits::Percent ? percentMove(pos, c, delta)
                                              : pixelMove(pos, c, delta);
}

CanvasResponse CanvasInteraction::percentMove(QPoint pos, const CanvasContext& c, QPoint delta) {
    const Measured m = measure(pos, c);
    if (!inside(m.mouse, m.box, 0) && m_cursor != CanvasCursor::Move) {
        return {};
    }
    const CropPanelValues& v = c.crop;
    const double dxp = delta.x() / c.mapping.DisplayZoomX / c.picture.width() * 100;
    const double dyp = delta.y() / c.mapping.DisplayZoomY / c.picture.height() * 100;
    const auto [left, right] = movedWithinPicture(v.left, v.right, dxp);
    const auto [top, bottom] = movedWithinPicture(v.top, v.bottom, dyp);
    CanvasResponse response{.request = CanvasRequest::Render};
    response.crop = {boxText(left), boxText(top), boxText(right), boxText(bottom), false};
    m_lastMousePos = pos;
    return response;
}

CanvasResponse CanvasInteraction::pixelMove(QPoint pos, const CanvasContext& c, QPoint delta) {
    const Measured m = measure(pos, c);
    // Once a move has begun, m_cropMoving stands in for the inside test, so a fast mouse does not
    // lose the box; cropHandles also stands aside until the release.
    if (!inside(m.mouse, m.box, 0) && !m_cropMoving) {
        return {};
    }
    m_cropMoving = true;
    // Advanced before the limits are checked, so a dropped step is used up, not added to the next.
    m_lastMousePos = pos;
    const CropPanelValues& v = c.crop;
    const double fullWidth = c.picture.width() / c.scale.x;
    const double fullHeight = c.picture.height() / c.scale.y;
    const double shiftX = delta.x() / c.mapping.DisplayZoomX / c.scale.x;
    const double shiftY = delta.y() / c.mapping.DisplayZoomY / c.scale.y;
    CanvasResponse response{.request = CanvasRequest::Render};
    // A step that would leave the picture sideways is dropped whole; one that would
    // leave it up or down still moves sideways.
    if (v.left + shiftX >= 0 && v.right + shiftX <= fullWidth - 1) {
        response.crop.CropRectMoving = true;
        response.crop.left = pixelText(v.left + shiftX);
        response.crop.right = pixelText(v.right + shiftX);
        if (v.top + shiftY >= 0 && v.bottom + shiftY <= fullHeight - 1) {
            response.crop.top = pixelText(v.top + shiftY);
            response.crop.bottom = pixelText(v.bottom + shiftY);
        }
    }
    return response;
}

CanvasResponse CanvasInteraction::pan(QPoint pos, const CanvasContext& c) {
    // The picture follows the mouse, so the bars move against it.
    QPoint to(c.horizontal.position, c.vertical.position);
    // A bar at 100 goes to 70 when the mouse moves 30 to the right. A disabled bar keeps its
    // position; an enabled one needs a maximum of at least 0, as std::clamp demands ordered
    // bounds.
    if (c.horizontal.enabled) {
        to.setX(std::clamp(to.x() + m_lastMousePos.x() - pos.x(), 0, c.horizontal.maximum));
    }
    if (c.vertical.enabled) {
        to.setY(std::clamp(to.y() + m_lastMousePos.y() - pos.y(), 0, c.vertical.maximum));
    }
    m_lastMousePos = pos;
    return {.request = CanvasRequest::PaintOnly, .scrollTo = to};
}

} // namespace lumigraf::editor::canvas
