#pragma once

#include "CanvasLayout.h"
#include "CanvasMapping.h"
#include "RectEdges.h"
#include "ScrollBar.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace lumigraf::editor::canvas {

enum class Axis { Horizontal, Vertical };

// The canvas's zoom state and its toolbar commands, without widgets. The window keeps
// its scroll bar widgets in step with horizontalBar()/verticalBar(), forwards their
// changes and the toolbar buttons here, and paints the layout PaintCanvas returns.
class CanvasView {
public:
    ZoomMode zoomMode() const { return m_zoomMode; }
    QSize DisplayBitmap() const { return m_displayBitmap; }
    QSize ResultBitmap() const { return m_resultBitmap; }
    RectEdges ViewRect() const { return m_viewRect; }
    double DisplayZoomX() const { return m_zoomX; }
    double DisplayZoomY() const { return m_zoomY; }
    DisplayMargin displayMargin() const { return m_margin; }
    const ScrollBar& horizontalBar() const { return m_horizontal; }
    const ScrollBar& verticalBar() const { return m_vertical; }
    CanvasMapping mapping() const;

    // Each time the editor opens the canvas starts fitted.
    void firstActivation() { m_zoomMode = ZoomMode::Fit; }
    // Loading a picture resets the displayed size to the picture's own, so in stepped
    // zoom a new picture shows at 100 % and the next step starts from there.
    void pictureLoaded(QSize size) { m_displayBitmap = size; }

    // --- Toolbar commands; the window paints after each -----------------------------
    void fit();
    // `sourcePicture` is the loaded picture's size, which decides the bars.
    void trueSize(QSize sourcePicture);
    // About 5 % of the displayed size per step; below 10 pixels a step rounds to
    // nothing, so zooming out stops there.
    void zoomIn() { zoomBy(+1); }
    void zoomOut() { zoomBy(-1); }

    // A scroll bar's change handler. True when the canvas must be painted: not for a
    // disabled bar, nor while a hand-tool drag writes the bars (it paints itself).
    bool scrollBarChanged(Axis axis, int position, bool panningByBars);

    // Lays out a composed picture (WorkBitmap) of `workBitmap` size and keeps what
    // the layout decided. Nothing while the picture is empty.
    std::optional<CanvasLayout> PaintCanvas(QSize workBitmap);

private:
    void zoomBy(int direction);
    void updateBars(QSize displayed);

    ZoomMode m_zoomMode = ZoomMode::Fit;
    QSize m_displayBitmap{0, 0};
    QSize m_resultBitmap{0, 0};
    RectEdges m_viewRect{0, 0, kCanvasWidth, kCanvasHeight};
    double m_zoomX = 1.0;
    double m_zoomY = 1.0;
    DisplayMargin m_margin;
    ScrollBar m_horizontal;
    ScrollBar m_vertical;
};

enum class WheelZoom { None, ZoomIn, ZoomOut };

// A wheel message whose cursor lies strictly inside the canvas (both in screen
// coordinates) zooms one step for exactly one notch; larger deltas, which fast wheels
// pack several notches into, do nothing.
WheelZoom canvasWheel(QPoint cursor, QRect canvas, int delta);

} // namespace lumigraf::editor::canvas
