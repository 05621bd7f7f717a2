#pragma once

#include "EditorCanvas.h"
#include "EditorTab.h"
#include "LayerList.h"
#include "StripBox.h"
#include "app/editor/panels/CropPanel.h"
#include "app/editor/panels/RenamePanel.h"
#include "app/editor/panels/ResizePanel.h"
#include "app/widgets/BackgroundPicture.h"
#include "app/widgets/TKvoButton.h"
#include "app/widgets/TKvoImage.h"
#include "editor/EditorModel.h"
#include "editor/panels/LayerListModel.h"
#include "panels/FramePanel.h"
#include "panels/ImagePanel.h"
#include "panels/TextEditing.h"

#include <QLabel>
#include <QScrollBar>
#include <QWidget>
#include <array>
#include <memory>

namespace lumigraf {

class Tsure_Form;
class TRUN_FORM;
class Tprogress_form;

// The editor window: the tabs with their panel places, the preview canvas with its
// toolbar and bars, the thumbnail strip and the Run button, drawn over the model of
// the editor (EditorModel), which holds every rule. The program makes it once,
// hidden, and shows it in the main window's place.
class Tmain2 : public QWidget {
    Q_OBJECT
public:
    // The toolbar under the canvas, left to right.
    enum class Tool { Preceding, Next, FullScreen, CanvasSize, TrueSize, ZoomIn, ZoomOut, Move };
    static constexpr int kToolCount = 8;

    Tmain2(editor::ProgramState& state, imagelist::ImageList& list, editor::OversizeOption oversize,
           QWidget* parent = nullptr);
    ~Tmain2() override;

    void attachSure(Tsure_Form* sure) {
        m_sure = sure;
        m_layerButtons->sure = sure;
    }
    void attachOutput(TRUN_FORM* output) { m_output = output; }
    // The progress window the first activation reads the frame collections with.
    void attachProgress(Tprogress_form* progress) { m_progress = progress; }

    editor::EditorModel& model() { return m_model; }
    EditorCanvas& canvas() { return m_canvas; }
    StripBox& strip() { return m_strip; }
    EditorTab& tab(TLayerKind kind) { return *m_tabs[static_cast<std::size_t>(kind)]; }
    // The place of a kind's panel; the panels move in here.
    QWidget& panelSlot(TLayerKind kind) { return *m_slots[static_cast<std::size_t>(kind)]; }
    TKvoImage& toolButton(Tool tool) { return *m_tools[static_cast<std::size_t>(tool)]; }
    TKvoImage& runButton() { return m_runButton; }
    CropPanel& cropPanel() { return *m_cropPanel; }
    ResizePanel& resizePanel() { return *m_resizePanel; }
    RenamePanel& renamePanel() { return *m_renamePanel; }
    TKvoButton& closeButton() { return m_close; }
    FramePanel& framePanel() { return *m_framePanel; }
    // The text panel and the text settings dialog.
    TextEditing& textEditing() { return *m_text; }
    ImagePanel& imagePanel() { return *m_imagePanel; }
    LayerList& layerList() { return *m_layerList; }
    LayerButtons& layerButtons() { return *m_layerButtons; }

    // Shows the window with its top-left at topLeft and activates the editor.
    void open(QPoint topLeft);

signals:
    // The editor was closed (its close button or any close request) and is hidden.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void placeTabs();
    void placeToolbar();
    void placeOutputPanels();
    void tabReleased(TLayerKind kind, Qt::MouseButton button);
    void showTab(TLayerKind kind);
    void toolPressed(Tool tool);
    void pictureChanged();
    void showFullScreen();
    void run();
    void placeLayers(editor::ProgramState& state);

    editor::EditorModel m_model;
    Tsure_Form* m_sure = nullptr;
    TRUN_FORM* m_output = nullptr;
    Tprogress_form* m_progress = nullptr;
    SpriteSheet m_tabSheet;  // editor_tabs
    SpriteSheet m_toolSheet; // editor_toolbar
    SpriteSheet m_runSheet;  // editor_run

    // Children in the order they stack, the background at the bottom.
    BackgroundPicture m_background{this};
    std::array<std::unique_ptr<EditorTab>, editor::kTabCount> m_tabs;
    std::array<std::unique_ptr<QWidget>, editor::kTabCount> m_slots;
    QScrollBar m_horizontalBar{Qt::Horizontal, this}; // ScrollBar1
    QScrollBar m_verticalBar{Qt::Vertical, this};     // ScrollBar2
    EditorCanvas m_canvas{this, m_model, m_horizontalBar, m_verticalBar};
    std::array<std::unique_ptr<TKvoImage>, kToolCount> m_tools;
    QScrollBar m_stripBar{Qt::Horizontal, this};
    StripBox m_strip;
    TKvoImage m_runButton{this};
    TKvoButton m_minimise{this};
    TKvoButton m_close{this};
    QLabel m_tip{this};
    std::unique_ptr<FramePanel> m_framePanel; // in its slot, gone before the model
    std::unique_ptr<TextEditing> m_text;
    // `IgnorePresses`, shared by the canvas and the strip.
    int m_ignorePresses = 0;
    std::unique_ptr<ImagePanel> m_imagePanel;
    std::unique_ptr<editor::LayerListModel> m_layerModel;
    std::unique_ptr<LayerList> m_layerList;
    std::unique_ptr<LayerButtons> m_layerButtons;
    // In their slots; they go before the slots do.
    std::unique_ptr<CropPanel> m_cropPanel;
    std::unique_ptr<ResizePanel> m_resizePanel;
    std::unique_ptr<RenamePanel> m_renamePanel;
};

} // namespace lumigraf
