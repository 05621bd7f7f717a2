#pragma once

#include "CanvasCursor.h"
#include "CanvasMapping.h"
#include "CropHandles.h"
#include "CropPanelValues.h"
#include "ScrollBar.h"
#include "layers/LayerRecords.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <array>
#include <optional>

namespace lumigraf::editor::canvas {

enum class MouseButton { Left, Middle, Right };

enum class CanvasRequest {
    Nothing,
    PaintOnly, // repaint the canvas from the current WorkBitmap
    Render,    // RenderPreview, which paints afterwards
};

// New texts for the crop panel's boxes; a box without one keeps its text. The boxes'
// change handlers validate and store them.
struct CropBoxTexts {
    std::optional<QString> left;
    std::optional<QString> top;
    std::optional<QString> right;
    std::optional<QString> bottom;
    // Set the panel's CropRectMoving while writing, so its proportion lock leaves a
    // moved rectangle alone.
    bool CropRectMoving = false;
    bool any() const { return left || top || right || bottom; }
};

// A drag of the text or image watermark, in fractions of the picture. The panel's
// position boxes take (shown percent + dx * 100) and (shown percent + dy * 100); a
// selected layer's CenterX and CenterY grow by dx and dy, and the boxes then show the
// layer's centre times 100. Either way the watermark's anchor (TextAnchor,
// ImageAnchor) is given up, so the next render does not snap it back.
struct WatermarkDrag {
    enum class Target { PanelBoxes, SelectedLayer };
    TLayerKind kind = lkText;
    Target target = Target::PanelBoxes;
    double dx = 0;
    double dy = 0;
};

// What the window does after an event; the cursor is read from the interaction.
struct CanvasResponse {
    CanvasRequest request = CanvasRequest::Nothing;
    // Hand-tool panning: the two scroll positions to write, with the bars' change
    // handlers told not to paint (PanningByBars); the paint is requested here.
    std::optional<QPoint> scrollTo;
    CropBoxTexts crop;
    std::optional<WatermarkDrag> watermark;
    bool fullScreen = false; // ShowFullScreenPreview
    bool keyConsumed = false;
};

// The editor's state a mouse move reads, gathered by the window at each event.
struct CanvasContext {
    TLayerKind tab = lkText; // CurrentTab
    CanvasMapping mapping;
    ScrollBar horizontal;
    ScrollBar vertical;
    QSize picture; // ResultBitmap
    PreviewScale scale;
    CropPanelValues crop;
    bool hasTextLayer = false;
    bool hasImageLayer = false;
    std::optional<TLayerKind> selectedLayer; // the kind of the selected layer-list row
};

// The mouse and the space bar on the editor's canvas, without widgets: watermark
// drags on the text and image tabs, the crop rectangle's handles and move on the crop
// tab, and hand-tool panning. Positions are canvas pixels.
class CanvasInteraction {
public:
    CanvasCursor cursor() const { return m_cursor; }
    // The window restores the tab's cursor when the tab changes.
    void setCursor(CanvasCursor cursor) { m_cursor = cursor; }

    bool PointerPressed() const { return m_pointerPressed; }
    // A press on the layer list holds the pointer too.
    void setPointerPressed(bool pressed) { m_pointerPressed = pressed; }
    QPoint LastMousePos() const { return m_lastMousePos; }
    bool CropDragPart(CropHandle handle) const { return m_cropDragPart[index(handle)]; }
    bool CropMoving() const { return m_cropMoving; }

    // `ignorePresses` (IgnorePresses) is shared with the main window and the text
    // settings dialog: each ignored press uses one up.
    CanvasResponse mouseDown(MouseButton button, QPoint pos, TLayerKind tab, int& ignorePresses);
    CanvasResponse mouseMove(QPoint pos, const CanvasContext& context);
    CanvasResponse mouseUp(TLayerKind tab);
    // A double click opens the full-screen preview, whose closing double click must
    // not start a drag here; the one that activated the text settings dialog is
    // swallowed.
    CanvasResponse doubleClick(bool settingsDialogShowing, int& ignorePresses);

    // The space bar and the "Move" button take the hand while there is something to
    // scroll; the space bar is consumed either way.
    CanvasResponse spaceDown(bool anyBarEnabled);
    CanvasResponse spaceUp(TLayerKind tab);
    void moveButton(bool anyBarEnabled) { spaceDown(anyBarEnabled); }

private:
    static std::size_t index(CropHandle handle) { return static_cast<std::size_t>(handle); }

    bool cropHover(QPoint pos, const CanvasContext& c);
    std::optional<CanvasResponse> cropHandles(QPoint pos, const CanvasContext& c, QPoint delta);
    CanvasResponse cropMove(QPoint pos, const CanvasContext& c, QPoint delta);
    CanvasResponse percentMove(QPoint pos, const CanvasContext& c, QPoint delta);
    CanvasResponse pixelMove(QPoint pos, const CanvasContext& c, QPoint delta);
    CanvasResponse pan(QPoint pos, const CanvasContext& c);

    CanvasCursor m_cursor = CanvasCursor::Move;
    bool m_pointerPressed = false;
    QPoint m_lastMousePos;
    std::array<bool, kCropHandleCount> m_cropDragPart{};
    bool m_cropMoving = false;
};

} // namespace lumigraf::editor::canvas
