#pragma once

#include "ComposeThread.h"
#include "EditorTabs.h"
#include "FlagGuard.h"
#include "LayerPanel.h"
#include "ProgramState.h"
#include "RunButton.h"
#include "canvas/RectEdges.h"
#include "imagelist/ImageList.h"
#include "layers/Anchor.h"
#include "layers/Layer.h"
#include "layers/SimpleLayers.h"
#include "layers/TextLayer.h"
#include "output/DesignSource.h"
#include "platform/FastBitmap.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lumigraf::editor {

struct BitmapSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const BitmapSize&, const BitmapSize&) = default;
};

struct MousePos {
    int x = 0;
    int y = 0;
};

// The settings dialog's "oversize" check box: whether large pictures are reduced for
// editing. It is not stored, so it is asked each time a picture loads.
using OversizeOption = std::function<bool()>;

// What the window does after an activation.
struct Activation {
    // The stack was empty: the text tab was made current and the tabs are locked;
    // start a one-shot timer of kTabLockMilliseconds that calls tabLockExpired.
    bool startTabLock = false;
    bool pictureLoaded = false; // a first activation that loaded the current picture
};

// The editor window's state and the one render that composes pictures, without any
// widget. The window draws the tabs, panels and canvas from it and forwards their
// events to it; the panels plug in through LayerPanel. Everything runs on the GUI
// thread.
class EditorModel : public DesignSource {
public:
    static constexpr int kTabLockMilliseconds = 678;
    // The centre a position box accepts, as fractions of the picture.
    static constexpr double kTextCentreMin = -0.5;
    static constexpr double kTextCentreMax = 1.5;
    static constexpr double kImageCentreMin = -0.1;
    static constexpr double kImageCentreMax = 1.1;

    EditorModel(ProgramState& program, imagelist::ImageList& list, OversizeOption oversize);
    EditorModel(const EditorModel&) = delete;
    EditorModel& operator=(const EditorModel&) = delete;

    // --- Hooks of the window ----------------------------------------------------------
    // The panel of a kind; nullptr takes it away. The model does not own panels.
    void setPanel(TLayerKind kind, LayerPanel* panel);
    // The resize panel's current choice, which resize layers follow while the editor
    // exists; none until the resize panel gives one.
    void setResizeChoice(std::optional<ResizePanelState> choice);
    std::function<void()> repaintCanvas;           // after every render
    std::function<void()> repaintStrip;            // the current picture changed
    std::function<void(int row)> layerRowSelected; // the model selected a layer-list row

    // The image list the editor works on (the rename panel previews every picture).
    const imagelist::ImageList& imageList() const { return m_list; }

    // --- The picture ------------------------------------------------------------------
    // Loads the picture of the selection's entry into SourcePicture, reduced for
    // editing when it is large, the oversize option is on and no batch runs. True
    // without loading for a path without extension; false when the picture does not
    // load (the previous picture stays).
    bool LoadCurrentPicture();
    const FastBitmap& SourcePicture() const { return m_source; }
    double PreviewScaleX() const { return m_scaleX; }
    double PreviewScaleY() const { return m_scaleY; }
    // The loaded picture's own size, for the resize panel's "Original Image Size".
    BitmapSize originalSize() const { return m_originalSize; }
    // Bits per pixel of the loaded picture (1, 4, 8, 16, 24, 32, 0 for others) and
    // its byte-per-pixel code (0, 0, 1, 2, 3, 4, 0), for the watermark library.
    int colourDepth() const { return m_colourDepth; }
    int colourDepthCode() const { return m_colourDepthCode; }

    // --- Composing --------------------------------------------------------------------
    // The stack as the panels apply it, which is what a run writes and a saved design
    // holds: the text and image panels' anchors on the selected layer of their kind
    // (one anchor per panel, shared by the layers of its kind), the resize panel's size
    // on every resize layer.
    LayerStack design() const override;
    // Composes WorkBitmap afresh from SourcePicture: design(), then the open panel's
    // uncommitted layer when its kind has none yet (never during a batch run), then
    // repaints the canvas. Does nothing while RenderSuspended is set or no picture is
    // loaded. Throws Error when a layer cannot draw; WorkBitmap then stays as it was.
    void RenderPreview();
    const FastBitmap& WorkBitmap() const { return m_work; }
    // The size of the composed picture: positions, anchors and the crop overlay are
    // measured against it.
    BitmapSize ResultBitmap() const { return m_result; }
    // The crop rectangle in ResultBitmap pixels, recomputed by each render while the
    // crop panel is open.
    const canvas::RectEdges& CropRect() const { return m_cropRect; }
    // Whether the canvas draws the crop overlay: on the crop tab, unless the stack's
    // first crop layer is switched off.
    bool cropOverlayShown() const;

    bool RenderSuspended() const { return m_renderSuspended; }
    // Keeps renders from starting while the returned object lives: for code that
    // writes panel controls whose change handlers would render.
    FlagGuard suspendRender() { return FlagGuard(m_renderSuspended); }

    // --- The layer stack --------------------------------------------------------------
    // An opened template or design replaces the stack. The panels whose values its
    // layers follow take them from the design (the resize panel its size), and when a
    // layer of the design is anchored of its own, the panels' anchors give way.
    void openDesign(LayerStack design);
    LayerStack& layerStack() { return m_stack; }
    const LayerStack& layerStack() const { return m_stack; }
    // Layers of each kind in the stack (text, image, frame, crop, resize, rename).
    std::array<int, kTabCount> LayerCounts() const;
    // The row selected in the layer list; -1 when none. The layer list sets it.
    int selectedRow() const { return m_selectedRow; }
    void selectRow(int row);
    // Writes the selected layer's values into the panel of its kind with renders
    // suspended; the layer list calls it when it draws its selected row. Returns the
    // layer's kind, none without a selection.
    std::optional<TLayerKind> loadSelectedLayer();
    // The selected layer when it is of the kind; nullptr otherwise.
    TLayer* selectedLayerOf(TLayerKind kind);

    // --- Panels -----------------------------------------------------------------------
    // The OK button of a kind's panel: adds the panel's layer when the stack holds
    // none of its kind, selects its row and renders. Returns the new row; none when
    // nothing was added (the button only redraws itself).
    std::optional<int> commitPanel(TLayerKind kind);
    // A value control of a kind's panel changed, after the panel stored its own
    // value: `change` writes the same value into the selected layer when it is of
    // that kind; then renders. Ignored while UpdatingControls is set.
    void panelValueChanged(TLayerKind kind, const std::function<void(TLayer&)>& change);
    bool UpdatingControls() const { return m_updatingControls; }
    // Marks a handler writing a partner control (a track bar and its number box)
    // while the returned object lives, so the partner's handler does not write back.
    FlagGuard updateControls() { return FlagGuard(m_updatingControls); }

    // The text and image panels' centre, as fractions of the picture.
    Centre TextPanelCenter() const { return m_textCentre; }
    Centre ImagePanelCenter() const { return m_imageCentre; }
    // A position box of the text or image panel holds a new value: the panel's centre
    // and that of a selected layer of the kind, clamped to the box's range. Renders
    // unless a canvas drag is in progress (it renders itself). The anchor stays.
    void setPanelCenter(TLayerKind kind, Centre centre);
    // A drag step on the canvas moved the watermark by (dx, dy) fractions of the
    // picture: the anchor is given up, the centre moves and the picture is rendered.
    void dragWatermark(TLayerKind kind, double dx, double dy);

    TAnchor TextAnchor() const { return m_textAnchor; }
    TAnchor ImageAnchor() const { return m_imageAnchor; }
    // An anchor button of the text or image panel: puts the watermark flush with the
    // edge or corner by its last rendered size; renders when the anchor changed.
    void chooseAnchor(TLayerKind kind, TAnchor anchor);
    BitmapSize LastTextSize() const { return m_lastTextSize; }
    BitmapSize LastImageSize() const { return m_lastImageSize; }
    // The image panel's estimate of the watermark's size before it is drawn again.
    void setLastImageSize(BitmapSize size) { m_lastImageSize = size; }
    // A text layer's own size in the picture being edited (unstretched), measured
    // without composing; it becomes LastTextSize when it has one.
    BitmapSize measureText(const TTextLayer& layer);

    // The image panel's watermark as loaded (the originals) and as the panel works
    // on it; each picture load puts the working copy back to the originals.
    void setPanelWatermark(FastBitmap picture, FastBitmap mask);
    // Reads a watermark picture file ("logo"); false, keeping the watermark, when the
    // file is missing or does not load.
    bool loadPanelWatermark(const std::string& path);
    FastBitmap& PanelPicture() { return m_panelPicture; }
    FastBitmap& PanelMask() { return m_panelMask; }
    const FastBitmap& PanelOriginalPicture() const { return m_panelOriginalPicture; }
    const FastBitmap& PanelOriginalMask() const { return m_panelOriginalMask; }

    // --- Tabs -------------------------------------------------------------------------
    TLayerKind CurrentTab() const { return m_currentTab; }
    // Which panel is open, one flag per kind.
    const std::array<bool, kTabCount>& PanelActive() const { return m_panelActive; }
    CanvasCursor canvasCursor() const { return m_cursor; }
    bool TabsLocked() const { return m_tabsLocked; }
    // Mouse down on a tab: selects the last layer of its kind in the layer list.
    void pressTab(TLayerKind tab);
    // Mouse up on a tab: opens its panel and renders (not for Rename). False when
    // the click was refused (tabs locked, right button).
    bool chooseTab(TLayerKind tab, MouseButton button);
    void tabLockExpired() { m_tabsLocked = false; }

    // --- Showing and hiding -----------------------------------------------------------
    bool FirstActivation() const { return m_firstActivation; }
    // The window became active.
    Activation activate();
    // The close button or any other close request; the stack and panels survive.
    void close();
    // The output dialog closed; after a completed run the editor closes.
    void outputDialogClosed(bool runCompleted);
    // The end of a batch run: no panel stays open.
    void batchFinished() { m_panelActive.fill(false); }

    // --- Pictures of the list ---------------------------------------------------------
    int currentPicture() const;
    // "Preceding" and "Next"; false at the ends of the list.
    bool showPreceding();
    bool showNext();
    void stripPressed(int x) { m_stripPressX = x; }
    // Mouse up on the strip at x; false when the picture under it is current already.
    bool stripReleased(int x);
    RunAction runPressed() const;

    // --- Canvas pointer ---------------------------------------------------------------
    // A button is held on the canvas or the layer list: a drag is in progress.
    bool PointerPressed() const { return m_pointerPressed; }
    void setPointerPressed(bool pressed) { m_pointerPressed = pressed; }
    // The last mouse position seen on the canvas.
    MousePos LastMousePos() const { return m_lastMousePos; }
    void setLastMousePos(MousePos position) { m_lastMousePos = position; }

private:
    class AnchorObserver;

    // Makes `index` the only selected picture, loads and renders it.
    void showPicture(int index);
    std::unique_ptr<TLayer> panelLayer(TLayerKind kind) const;
    std::unique_ptr<TLayer> pendingLayer() const;
    void updateCropRect();
    TAnchor& anchorOf(TLayerKind kind);
    Centre& centreOf(TLayerKind kind);
    void writeCentre(TLayerKind kind, Centre centre);

    ProgramState& m_program;
    imagelist::ImageList& m_list;
    ComposeThread m_composer; // where every render and measurement of text runs
    OversizeOption m_oversize;
    std::array<LayerPanel*, kTabCount> m_panels{};
    std::optional<ResizePanelState> m_resizeChoice;

    LayerStack m_stack;
    int m_selectedRow = -1;
    FastBitmap m_source;
    PictureFacts m_facts;
    FastBitmap m_work{1, 1};
    BitmapSize m_result;
    BitmapSize m_originalSize;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    int m_colourDepth = 0;
    int m_colourDepthCode = 0;
    canvas::RectEdges m_cropRect;

    TLayerKind m_currentTab = lkText;
    std::array<bool, kTabCount> m_panelActive{true, false, false, false, false, false};
    CanvasCursor m_cursor = CanvasCursor::Move;
    bool m_tabsLocked = false;
    bool m_firstActivation = true;
    bool m_renderSuspended = false;
    bool m_updatingControls = false;
    int m_stripPressX = 0;
    bool m_pointerPressed = false;
    MousePos m_lastMousePos;

    Centre m_textCentre;
    Centre m_imageCentre;
    TAnchor m_textAnchor = anNone;
    TAnchor m_imageAnchor = anNone;
    BitmapSize m_lastTextSize;
    BitmapSize m_lastImageSize;
    FastBitmap m_panelPicture;
    FastBitmap m_panelMask;
    FastBitmap m_panelOriginalPicture;
    FastBitmap m_panelOriginalMask;
};

} // namespace lumigraf::editor
