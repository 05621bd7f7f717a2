/*
 * Holds the canvas's zoom mode, displayed size, scroll bars and last placement, and keeps them
 * consistent with one another. Commands and bar changes only alter this state; PaintCanvas then
 * feeds it to layoutCanvas and stores the answer. mapping() therefore describes the last paint,
 * and a command must be followed by one before its margins can be relied on.
 */
#include "CanvasView.h"

#include "layers/Rounding.h"

namespace lumigraf::editor::canvas {
namespace {

constexpr int kWheelNotch = 120;

void applyRange(ScrollBar& bar, const std::optional<ScrollRange>& range) {
    // A layout that gives no range for a bar leaves it as the last command set it.
    if (range) {
        bar.setRange(range->enabled, range->maximum);
    }
}

bool strictlyInside(QPoint point, QRect rect) {
    // QRect::right() is left + width - 1, so the far edge is computed here instead: left 100 and
    // width 50 accept 101 to 149.
    return rect.left() < point.x() && point.x() < rect.left() + rect.width() &&
           rect.top() < point.y() && point.y() < rect.top() + rect.height();
}

} // namespace

CanvasMapping CanvasView::mapping() const {
    return {m_zoomX, m_zoomY, m_margin.left, m_margin.top,
            QPoint(m_horizontal.position, m_vertical.position)};
}

void CanvasView::fit() {
    m_horizontal.disable();
    m_vertical.disable();
    m_zoomMode = ZoomMode::Fit;
}

void CanvasView::trueSize(QSize sourcePicture) {
    m_horizontal.setRange(sourcePicture.width() > kCanvasWidth,
                          sourcePicture.width() - kCanvasWidth);
    m_vertical.setRange(sourcePicture.height() > kCanvasHeight,
                        sourcePicture.height() - kCanvasHeight);
    // setRange only clamps, so an old position inside the new range would survive; the picture
    // must open at its top-left corner.
    m_horizontal.setPosition(0);
    m_vertical.setPosition(0);
    m_zoomMode = ZoomMode::TrueSize;
    m_viewRect = {0, 0, kCanvasWidth - 1, kCanvasHeight - 1};
    m_zoomX = 1.0;
    m_zoomY = 1.0;
}

void CanvasView::zoomBy(int direction) {
    m_zoomMode = ZoomMode::Stepped;
    // Each step is taken from the current size, so in and out are not inverses: 400 grows by 20 to
    // 420, then shrinks by 21 to 399.
    const auto a = static_cast<int>(roundEven(0.05 * m_displayBitmap.width()));
    const auto b = static_cast<int>(roundEven(0.05 * m_displayBitmap.height()));
    m_displayBitmap =
        QSize(m_displayBitmap.width() + direction * a, m_displayBitmap.height() + direction * b);
    updateBars(m_displayBitmap);
}

void CanvasView::updateBars(QSize displayed) {
    m_horizontal.setRange(displayed.width() > kCanvasWidth, displayed.width() - kCanvasWidth);
    m_vertical.setRange(displayed.height() > kCanvasHeight, displayed.height() - kCanvasHeight);
}

bool CanvasView::scrollBarChanged(Axis axis, int position, bool panningByBars) {
    ScrollBar& bar = axis == Axis::Horizontal ? m_horizontal : m_vertical;
    bar.setPosition(position);
    if (axis == Axis::Horizontal) {
        // Read back from the bar because setPosition may have clamped the requested value.
        m_viewRect.left = bar.position;
        m_viewRect.right = bar.position + kCanvasWidth;
    } else {
        m_viewRect.top = bar.position;
        m_viewRect.bottom = bar.position + kCanvasHeight;
    }
    return bar.enabled && !panningByBars;
}

std::optional<CanvasLayout> CanvasView::PaintCanvas(QSize workBitmap) {
    // Stored before the empty check, so ResultBitmap() reports an empty picture while the rest
    // keeps the previous layout.
    m_resultBitmap = workBitmap;
    if (workBitmap.isEmpty()) {
        return std::nullopt;
    }
    CanvasLayout layout = layoutCanvas(m_zoomMode, workBitmap, m_displayBitmap,
                                       QPoint(m_horizontal.position, m_vertical.position));
    applyRange(m_horizontal, layout.horizontal);
    applyRange(m_vertical, layout.vertical);
    // The size the layout settled on becomes the base of the next zoomBy, so stepping continues
    // from what is on screen.
    m_displayBitmap = layout.displaySize;
    if (layout.ViewRect) {
        m_viewRect = *layout.ViewRect;
    }
    m_zoomX = layout.DisplayZoomX;
    m_zoomY = layout.DisplayZoomY;
    m_margin = layout.margin;
    return layout;
}

WheelZoom canvasWheel(QPoint cursor, QRect canvas, int delta) {
    if (!strictlyInside(cursor, canvas)) {
        return WheelZoom::None;
    }
    if (delta == kWheelNotch) {
        return WheelZoom::ZoomIn;
    }
    if (delta == -kWheelNotch) {
        return WheelZoom::ZoomOut;
    }
    return WheelZoom::None;
}

} // namespace lumigraf::editor::canvas
