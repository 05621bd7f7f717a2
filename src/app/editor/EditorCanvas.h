#pragma once

#include "editor/EditorModel.h"
#include "editor/canvas/CanvasInteraction.h"
#include "editor/canvas/CanvasView.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollBar;

namespace lumigraf {

// The editor's mouse button for a Qt one; none for the others (back, forward, ...).
std::optional<editor::canvas::MouseButton> canvasButton(Qt::MouseButton button);

// The editor's preview canvas (PaintBox1): paints the composed picture as the zoom
// state lays it out, keeps the two scroll bars beside it in step, and hands the
// mouse, the wheel and the space bar to the canvas rules, carrying out what they ask.
class EditorCanvas : public QWidget {
    Q_OBJECT
public:
    // The bars are the window's; the canvas only drives them.
    EditorCanvas(QWidget* parent, editor::EditorModel& model, QScrollBar& horizontal,
                 QScrollBar& vertical);

    const editor::canvas::CanvasView& view() const { return m_view; }
    const editor::canvas::CanvasInteraction& interaction() const { return m_interaction; }
    // The picture last painted, as it is copied to the screen.
    const QImage& canvasImage() const { return m_image; }

    // The editor opens for the first time since it was closed: fitted, bars off.
    void firstActivation();
    // A picture was loaded: stepped zoom starts again from its own size.
    void pictureLoaded();
    // Lays out and paints WorkBitmap afresh.
    void refresh();
    // The tab changed: its own cursor.
    void tabChanged(TLayerKind tab);
    // The editor closed: the arrow until a tab says otherwise.
    void showArrow();

    // The crop panel's rectangle as the mouse measures it, and where the handles and
    // moves write its boxes; without them the rectangle is the whole picture.
    std::function<editor::canvas::CropPanelValues()> cropValues;
    std::function<void(const editor::canvas::CropBoxTexts&)> cropBoxesWritten;
    // `IgnorePresses`: coming presses on the canvas and the strip that start nothing,
    // one count for both; the text settings dialog sets it when it becomes active.
    void shareIgnorePresses(int& count) { m_ignorePresses = &count; }
    // The text settings dialog is showing (its activating double click is swallowed).
    std::function<bool()> settingsDialogShowing;

    // The toolbar's zoom commands and its hand.
    void fit();
    void trueSize();
    void zoomIn();
    void zoomOut();
    void takeHand();

    // The space bar, wherever the editor has the keyboard; true when it was taken.
    bool spaceDown();
    bool spaceUp();
    // A wheel message seen by the window, with the cursor in screen coordinates.
    void wheel(QPoint cursor, int delta);

signals:
    // ShowFullScreenPreview.
    void fullScreenRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    editor::canvas::CanvasContext context() const;
    void apply(const editor::canvas::CanvasResponse& response);
    void render();
    void syncBars();
    void barMoved(editor::canvas::Axis axis, int position);
    void showCursor();

    editor::EditorModel& m_model;
    QScrollBar& m_horizontal;
    QScrollBar& m_vertical;
    editor::canvas::CanvasView m_view;
    editor::canvas::CanvasInteraction m_interaction;
    QImage m_image;
    // Presses the canvas lets pass: the one that closes the full-screen view.
    int m_ownIgnorePresses = 0;
    int* m_ignorePresses = &m_ownIgnorePresses;
    bool m_syncingBars = false;
    bool m_panning = false; // the hand writes the bars, and paints by itself
};

} // namespace lumigraf
