#pragma once

#include "RectEdges.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace lumigraf::editor::canvas {

// The drawing area of the editor's preview.
inline constexpr int kCanvasWidth = 433;
inline constexpr int kCanvasHeight = 330;

enum class ZoomMode : int { TrueSize = 1, Fit = 2, Stepped = 3 };

// Blank canvas around the displayed picture. Mouse positions are turned into picture
// positions with it, so it is kept even where nothing is drawn.
struct DisplayMargin {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    friend bool operator==(const DisplayMargin&, const DisplayMargin&) = default;
};

// What a scroll bar becomes at a paint: enabled with range 0 .. maximum, or disabled.
struct ScrollRange {
    bool enabled = false;
    int maximum = 0;
    friend bool operator==(const ScrollRange&, const ScrollRange&) = default;
};

// Everything one paint of the canvas decides, before any pixel is touched.
struct CanvasLayout {
    // The picture as displayed (DisplayBitmap): ResultBitmap's size at true size, else
    // the size WorkBitmap is resampled to.
    QSize displaySize;
    bool resampled = false;
    // The part of the displayed picture copied, in its own pixels, and the canvas
    // point it is copied to.
    QRect source;
    QPoint target;
    DisplayMargin margin;
    double DisplayZoomX = 1.0;
    double DisplayZoomY = 1.0;
    // Only true size derives ViewRect from the scroll positions at each paint.
    std::optional<RectEdges> ViewRect;
    // Fit keeps the bars as the fit command left them.
    std::optional<ScrollRange> horizontal;
    std::optional<ScrollRange> vertical;
};

// Lays out a picture of size `picture` (ResultBitmap) on the canvas. `displayBitmap`
// is the stepped zoom's current size and `scroll` the two scroll positions; each mode
// reads only what it uses. The picture must not be empty.
CanvasLayout layoutCanvas(ZoomMode mode, QSize picture, QSize displayBitmap, QPoint scroll);

} // namespace lumigraf::editor::canvas
