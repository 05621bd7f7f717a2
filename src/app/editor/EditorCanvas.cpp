/*
 * Connects the preview widget to the canvas rules: Qt events become calls on CanvasInteraction or
 * CanvasView, and their results become scrolling, painting and model changes. Mouse handlers pass
 * a response to apply(), which carries out its parts in a fixed order. refresh() lays out the work
 * bitmap into m_image, and paintEvent() merely copies that image to the screen. The scroll bars
 * are both input and output, so two flags tell the canvas's own writes from the user's.
 */
#include "EditorCanvas.h"

#include "app/widgets/AccessibleRoles.h"
#include "editor/canvas/CanvasPainter.h"
#include "editor/canvas/CropOverlay.h"
#include "platform/Error.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace lumigraf {

using namespace editor::canvas;

namespace {

Qt::CursorShape cursorShape(CanvasCursor cursor) {
    switch (cursor) {
    case CanvasCursor::Move:
        return Qt::SizeAllCursor;
    case CanvasCursor::Hand:
        return Qt::OpenHandCursor;
    case CanvasCursor::ResizeNwSe:
        return Qt::SizeFDiagCursor;
    case CanvasCursor::ResizeNeSw:
        return Qt::SizeBDiagCursor;
    case CanvasCursor::SplitHorizontal:
        return Qt::SplitHCursor;
    case CanvasCursor::SplitVertical:
        return Qt::SplitVCursor;
    case CanvasCursor::Arrow:
        break;
    }
    return Qt::ArrowCursor;
}

QSize sizeOf(const FastBitmap& bitmap) {
    return {bitmap.width(), bitmap.height()};
}

} // namespace

std::optional<MouseButton> canvasButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    case Qt::RightButton:
        return MouseButton::Right;
    default:
        return std::nullopt;
    }
}

EditorCanvas::EditorCanvas(QWidget* parent, editor::EditorModel& model, QScrollBar& horizontal,
                           QScrollBar& vertical)
    : QWidget(parent), m_model(model), m_horizontal(horizontal), m_vertical(vertical) {
    setObjectName("PaintBox1");
    setAccessibleRole(*this, QAccessible::Canvas);
    setAccessibleName("Preview");
    // Qt may skip erasing the background because paintEvent() covers the whole widget with an
    // image of the same size.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a pressed button must arrive too, for the cursor shape and the model's last
    // mouse position.
    setMouseTracking(true);
    resize(kCanvasWidth, kCanvasHeight);
    m_image = QImage(kCanvasWidth, kCanvasHeight, QImage::Format_RGB32);
    m_image.fill(Qt::black);
    connect(&m_horizontal, &QScrollBar::valueChanged, this,
            [this](int value) { barMoved(Axis::Horizontal, value); });
    connect(&m_vertical, &QScrollBar::valueChanged, this,
            [this](int value) { barMoved(Axis::Vertical, value); });
    syncBars();
    showCursor();
}

// Resets the view, cursor and bars but paints nothing; the image stays as it was until refresh()
// runs.
void EditorCanvas::firstActivation() {
    m_view.firstActivation();
    m_interaction.setCursor(tabCursor(m_model.CurrentTab()));
    syncBars();
    showCursor();
}

// Tells only the view; a refresh() has to follow for the new picture to appear.
void EditorCanvas::pictureLoaded() {
    m_view.pictureLoaded(sizeOf(m_model.SourcePicture()));
}

// If the view returns no layout, the last image is kept, but the bars are still synchronised and a
// repaint is still requested.
void EditorCanvas::refresh() {
    const FastBitmap& work = m_model.WorkBitmap();
    const std::optional<CanvasLayout> layout = m_view.PaintCanvas(sizeOf(work));
    if (layout) {
        std::vector<OverlayShape> overlay;
        if (m_model.cropOverlayShown()) {
            // The crop rectangle belongs to the picture, so the view's mapping converts it to
            // canvas positions, after PaintCanvas() has handled the current bitmap.
            overlay = cropOverlayShapes(cropRectOnCanvas(m_model.CropRect(), m_view.mapping()));
        }
        m_image = paintCanvasImage(work, *layout, overlay);
    }
    syncBars();
    update();
}

void EditorCanvas::tabChanged(TLayerKind tab) {
    m_interaction.setCursor(tabCursor(tab));
    showCursor();
}

void EditorCanvas::showArrow() {
    m_interaction.setCursor(CanvasCursor::Arrow);
    showCursor();
}

void EditorCanvas::fit() {
    m_view.fit();
    refresh();
}

void EditorCanvas::trueSize() {
    // Takes its size from the source picture, whereas refresh() lays out the work bitmap, whose
    // size may differ.
    m_view.trueSize(sizeOf(m_model.SourcePicture()));
    refresh();
}

void EditorCanvas::zoomIn() {
    m_view.zoomIn();
    refresh();
}

void EditorCanvas::zoomOut() {
    m_view.zoomOut();
    refresh();
}

void EditorCanvas::takeHand() {
    m_interaction.moveButton(m_view.horizontalBar().enabled || m_view.verticalBar().enabled);
    showCursor();
}

// Uses only the keyConsumed part of the response and shows the new cursor; nothing is scrolled or
// rendered here. The hand depends on whether at least one bar is enabled, that is, whether there
// is something to scroll.
bool EditorCanvas::spaceDown() {
    const CanvasResponse response =
        m_interaction.spaceDown(m_view.horizontalBar().enabled || m_view.verticalBar().enabled);
    showCursor();
    return response.keyConsumed;
}

bool EditorCanvas::spaceUp() {
    const CanvasResponse response = m_interaction.spaceUp(m_model.CurrentTab());
    showCursor();
    return response.keyConsumed;
}

void EditorCanvas::wheel(QPoint cursor, int delta) {
    // The cursor comes in screen coordinates, so the canvas rectangle is moved there as well
    // before the two are compared.
    switch (canvasWheel(cursor, QRect(mapToGlobal(QPoint(0, 0)), size()), delta)) {
    case WheelZoom::ZoomIn:
        zoomIn();
        break;
    case WheelZoom::ZoomOut:
        zoomOut();
        break;
    case WheelZoom::None:
        break;
    }
}

void EditorCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

void EditorCanvas::mousePressEvent(QMouseEvent* event) {
    const std::optional<MouseButton> button = canvasButton(event->button());
    if (!button) {
        return;
    }
    apply(m_interaction.mouseDown(*button, event->position().toPoint(), m_model.CurrentTab(),
                                  *m_ignorePresses));
}

void EditorCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Stored before the response is applied, so a render started by this move already finds the
    // new position in the model.
    m_model.setLastMousePos({pos.x(), pos.y()});
    apply(m_interaction.mouseMove(pos, context()));
}

void EditorCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (!canvasButton(event->button())) {
        return;
    }
    // mouseUp() is not told which button was released, so letting go of the left, middle or right
    // one has the same effect.
    apply(m_interaction.mouseUp(m_model.CurrentTab()));
}

// Qt delivers the second press of a double click here and not to mousePressEvent(), which the base
// class would call but this override does not. An unset settingsDialogShowing counts as no dialog
// showing.
void EditorCanvas::mouseDoubleClickEvent(QMouseEvent*) {
    const bool dialogShowing = settingsDialogShowing && settingsDialogShowing();
    apply(m_interaction.doubleClick(dialogShowing, *m_ignorePresses));
}

// Gathers a fresh snapshot for each mouse move, so the interaction rules need no access to the
// model or the view.
CanvasContext EditorCanvas::context() const {
    CanvasContext c;
    c.tab = m_model.CurrentTab();
    c.mapping = m_view.mapping();
    c.horizontal = m_view.horizontalBar();
    c.vertical = m_view.verticalBar();
    const editor::BitmapSize result = m_model.ResultBitmap();
    c.picture = QSize(result.width, result.height);
    c.scale = {m_model.PreviewScaleX(), m_model.PreviewScaleY()};
    const auto counts = m_model.LayerCounts();
    c.hasTextLayer = counts[lkText] > 0;
    c.hasImageLayer = counts[lkImage] > 0;
    const int row = m_model.selectedRow();
    const LayerStack& stack = m_model.layerStack();
    // The selected row can lie outside the stack, for instance when it is negative; selectedLayer
    // then keeps its default.
    if (row >= 0 && row < static_cast<int>(stack.size())) {
        c.selectedLayer = stack[static_cast<std::size_t>(row)]->Kind;
    }
    c.crop = cropValues ? cropValues() : CropPanelValues{CropUnits::Percent, 0, 0, 100, 100};
    return c;
}

// Carries out a response step by step: pressed state and cursor, scrolling, crop boxes, then at
// most one render or repaint, and finally the full-screen signal. The pressed state goes first so
// that a render below already sees it.
void EditorCanvas::apply(const CanvasResponse& response) {
    m_model.setPointerPressed(m_interaction.PointerPressed());
    showCursor();
    if (response.scrollTo) {
        // setValue() calls barMoved() synchronously, once per axis that changes. The flag tells
        // the view that the hand moved the bars, and it must be lowered again before the user's
        // next scroll.
        m_panning = true;
        m_horizontal.setValue(response.scrollTo->x());
        m_vertical.setValue(response.scrollTo->y());
        m_panning = false;
    }
    if (response.crop.any() && cropBoxesWritten) {
        // The boxes' handlers store the edges; the render below shows them.
        try {
            // Errors stop here because exceptions must not pass through Qt's event handling.
            cropBoxesWritten(response.crop);
        } catch (const Error&) {
        }
    }
    // A watermark drag takes precedence: a Render or PaintOnly request in the same response is not
    // carried out as well.
    if (response.watermark) {
        const WatermarkDrag& drag = *response.watermark;
        // The model renders the moved watermark itself.
        try {
            m_model.dragWatermark(drag.kind, drag.dx, drag.dy);
        } catch (const Error&) {
        }
    } else if (response.request == CanvasRequest::Render) {
        render();
    } else if (response.request == CanvasRequest::PaintOnly) {
        refresh();
    }
    if (response.fullScreen) {
        emit fullScreenRequested();
    }
}

void EditorCanvas::render() {
    // A layer that cannot draw leaves the last picture on the canvas.
    try {
        m_model.RenderPreview();
    } catch (const Error&) {
    }
}

// Copies the view's bar state to the widgets. Without the flag, each change would reach
// barMoved(), which could call refresh() and so come back here.
void EditorCanvas::syncBars() {
    m_syncingBars = true;
    for (const auto& [widget, bar] :
         {std::pair<QScrollBar*, ScrollBar>{&m_horizontal, m_view.horizontalBar()},
          std::pair<QScrollBar*, ScrollBar>{&m_vertical, m_view.verticalBar()}}) {
        // The range goes first because setValue() clamps to it: with an old maximum of 0, a
        // position of 120 set before the new maximum of 300 would end as 0.
        widget->setRange(0, bar.maximum);
        widget->setValue(bar.position);
        widget->setEnabled(bar.enabled);
    }
    m_syncingBars = false;
}

// Reached for every value change of either bar. Writes by syncBars() are dropped, and for the
// others the view decides whether a repaint is due.
void EditorCanvas::barMoved(Axis axis, int position) {
    if (m_syncingBars) {
        return;
    }
    if (m_view.scrollBarChanged(axis, position, m_panning)) {
        refresh();
    }
}

void EditorCanvas::showCursor() {
    setCursor(cursorShape(m_interaction.cursor()));
}

} // namespace lumigraf
