/*
 * Decides where the picture lands on the canvas, without touching pixels. layoutCanvas picks one
 * of three modes, each filling a CanvasLayout: which part of the displayed picture to copy, where
 * to put it, the margins, the zooms and, outside fit, the scroll ranges. The painter copies by
 * source and target, while margins and zooms serve to turn mouse positions back into picture
 * positions, so all of them must describe the same placement.
 */
#include "CanvasLayout.h"

#include "layers/Rounding.h"

#include <algorithm>
#include <utility>

namespace lumigraf::editor::canvas {
namespace {

// A picture exactly as large as the canvas needs no bar; the disabled range's maximum of 0 also
// forces trueSize's clamped position to 0.
ScrollRange rangeFor(int displayed, int canvas) {
    return displayed > canvas ? ScrollRange{true, displayed - canvas} : ScrollRange{};
}

// A picture no larger than the canvas sits in its middle. Both middles are rounded
// down on their own, so a spare pixel of margin may fall on either side.
void centre(CanvasLayout& layout) {
    // For a width of 100, left is 216 - 50 = 166 and the right margin takes the rest, 167, so
    // margins and size add up to the canvas.
    const QSize size = layout.displaySize;
    const int left = kCanvasWidth / 2 - size.width() / 2;
    const int top = kCanvasHeight / 2 - size.height() / 2;
    layout.source = QRect(QPoint(0, 0), size);
    layout.target = QPoint(left, top);
    layout.margin = {left, kCanvasWidth - size.width() - left, top,
                     kCanvasHeight - size.height() - top};
}

// The canvas-sized window at `origin`, cut to the displayed picture.
QRect windowAt(QPoint origin, QSize displayed) {
    return QRect(origin, QSize(kCanvasWidth, kCanvasHeight)) & QRect(QPoint(0, 0), displayed);
}

CanvasLayout trueSize(QSize picture, QPoint scroll) {
    CanvasLayout layout;
    layout.displaySize = picture;
    layout.horizontal = rangeFor(picture.width(), kCanvasWidth);
    layout.vertical = rangeFor(picture.height(), kCanvasHeight);
    const QPoint origin(std::clamp(scroll.x(), 0, layout.horizontal->maximum),
                        std::clamp(scroll.y(), 0, layout.vertical->maximum));
    // This rectangle is canvas-sized even where the picture is smaller, unlike source, which
    // windowAt cuts.
    layout.ViewRect =
        RectEdges{origin.x(), origin.y(), origin.x() + kCanvasWidth, origin.y() + kCanvasHeight};
    if (picture.width() <= kCanvasWidth && picture.height() <= kCanvasHeight) {
        centre(layout);
    } else {
        // Larger in one direction only, the picture stays at the top or left edge.
        layout.source = windowAt(origin, picture);
    }
    return layout;
}

// Where a fitted side starts and ends on the canvas: centred when it is shorter than
// the canvas, else from 0.
std::pair<int, int> fittedSpan(int canvas, double fitted) {
    if (canvas > fitted) {
        const int start = static_cast<int>(roundEven(canvas - fitted) / 2);
        return {start, start + static_cast<int>(roundEven(fitted))};
    }
    return {0, static_cast<int>(roundEven(fitted))};
}

CanvasLayout fit(QSize picture) {
    // A 1000 by 250 picture has ratio 4: 330 high would be 1320 wide, so the width is cut to 433
    // and the height becomes 108.25, rounded to 108 with 111 above and below.
    const double ratio = static_cast<double>(picture.width()) / picture.height();
    double fw = kCanvasHeight * ratio;
    double fh = fw / ratio;
    if (fw > kCanvasWidth) {
        fw = kCanvasWidth;
        fh = kCanvasWidth / ratio;
    }
    // By now fh is at most 330 apart from floating-point rounding, so this only removes a tiny
    // excess.
    if (fh > kCanvasHeight) {
        fh = kCanvasHeight;
        fw = kCanvasHeight * ratio;
    }
    const auto [left, right] = fittedSpan(kCanvasWidth, fw);
    const auto [top, bottom] = fittedSpan(kCanvasHeight, fh);
    CanvasLayout layout;
    layout.displaySize = QSize(right - left, bottom - top);
    layout.resampled = true;
    layout.source = QRect(QPoint(0, 0), layout.displaySize);
    layout.target = QPoint(left, top);
    layout.margin = {left, kCanvasWidth - right, top, kCanvasHeight - bottom};
    // Taken from the rounded sides, so the two zooms can differ slightly. A very thin picture,
    // such as 1 by 1000, rounds to a side of 0 and a zoom of 0, the case mouseMove's zoom test
    // rules out.
    layout.DisplayZoomX = static_cast<double>(right - left) / picture.width();
    layout.DisplayZoomY = static_cast<double>(bottom - top) / picture.height();
    return layout;
}

CanvasLayout stepped(QSize picture, QSize display, QPoint scroll) {
    CanvasLayout layout;
    layout.displaySize = display;
    layout.resampled = true;
    layout.horizontal = rangeFor(display.width(), kCanvasWidth);
    layout.vertical = rangeFor(display.height(), kCanvasHeight);
    const bool wide = layout.horizontal->enabled;
    const bool tall = layout.vertical->enabled;
    const int x = wide ? std::clamp(scroll.x(), 0, layout.horizontal->maximum) : 0;
    const int y = tall ? std::clamp(scroll.y(), 0, layout.vertical->maximum) : 0;
    if (wide && tall) {
        layout.source = windowAt(QPoint(x, y), display);
    } else if (wide) {
        // Both vertical margins take the smaller half of the spare height.
        const int top = (kCanvasHeight - display.height()) / 2;
        layout.source = windowAt(QPoint(x, 0), display);
        layout.target = QPoint(0, top);
        layout.margin = {0, 0, top, top};
    } else if (tall) {
        const int left = (kCanvasWidth - display.width()) / 2;
        layout.source = windowAt(QPoint(0, y), display);
        layout.target = QPoint(left, 0);
        layout.margin = {left, left, 0, 0};
    } else {
        centre(layout);
    }
    layout.DisplayZoomX = static_cast<double>(display.width()) / picture.width();
    layout.DisplayZoomY = static_cast<double>(display.height()) / picture.height();
    return layout;
}

} // namespace

CanvasLayout layoutCanvas(ZoomMode mode, QSize picture, QSize displayBitmap, QPoint scroll) {
    switch (mode) {
    case ZoomMode::TrueSize:
        return trueSize(picture, scroll);
    case ZoomMode::Fit:
        return fit(picture);
    case ZoomMode::Stepped:
        break;
    }
    // Stepped leaves the switch so that the function ends in a return for any mode value.
    return stepped(picture, displayBitmap, scroll);
}

} // namespace lumigraf::editor::canvas
