/*
 * Builds the editor window at fixed pixel positions and joins its controls to one shared
 * EditorModel. User actions enter through widget signals or event handlers, go to the model, and
 * come back as repaints through callbacks the constructor installs on the model. The constructor's
 * order matters: tabs and their slots come first, because the output, text, frame, image and layer
 * panels are built inside those slots. open() then shows the window and activates the model, and
 * closeEvent() closes the model and hides the window instead of destroying it. Message and output
 * dialogs are attached from outside and are tested for null before use.
 */
#include "Tmain2.h"

#include "app/dialogs/Tsure_Form.h"
#include "app/output/TRUN_FORM.h"
#include "app/widgets/AccessibleRoles.h"
#include "app/widgets/Borderless.h"
#include "app/widgets/Skin.h"
#include "imagelist/view/FullScreenView.h"
#include "platform/Error.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWheelEvent>

namespace lumigraf {

namespace {

// Positions throughout are absolute pixels within this 903 by 605 area, so moving one control does
// not shift its neighbours.
constexpr QSize FormSize(903, 605);
constexpr QSize TabCell(91, 31);
constexpr QPoint TabRow(341, 42);
constexpr QRect PanelPlace(467, 74, 242, 400);
constexpr QSize ToolCell(26, 23);
constexpr int ToolbarY = 437;
// ToolX, ToolHints, the cells of the toolbar sheet and the Tool enum share one index and must stay
// in the same order. Index 3, for example, is Tool::CanvasSize, drawn from cell 3 at x 198 with
// the hint "Canvas Size".
constexpr std::array<int, Tmain2::kToolCount> ToolX{82, 120, 159, 198, 237, 276, 315, 354};
constexpr std::array<const char*, Tmain2::kToolCount> ToolHints{
    "Preceding", "Next", "Full Screen", "Canvas Size", "True Size", "Zoom-In", "Zoom-Out", "Move"};
constexpr std::int32_t OkOnly = 1;

// Tab index and layer kind are the same number, and the header's tab() and panelSlot() cast the
// other way. Reordering TLayerKind therefore also reorders the tabs, captions and slots.
TLayerKind kindOf(int tab) {
    return static_cast<TLayerKind>(tab);
}

} // namespace

Tmain2::Tmain2(editor::ProgramState& state, imagelist::ImageList& list,
               editor::OversizeOption oversize, QWidget* parent)
    : QWidget(parent), m_model(state, list, std::move(oversize)),
      m_tabSheet(artwork("editor_tabs"), TabCell), m_toolSheet(artwork("editor_toolbar"), ToolCell),
      m_runSheet(artwork("editor_run"), {109, 46}), m_strip(this, m_model, list, m_stripBar) {
    installAccessibleRoles();
    setObjectName("main2");
    setWindowTitle("Lumigraf");
    makeBorderless(*this, FormSize);
    setFocusPolicy(Qt::StrongFocus);

    m_background.setObjectName("image_main2");
    m_background.setPicture(artwork("editor_background"));
    m_background.lower();

    // Creates the slots that panelSlot() dereferences, so it has to run before any panel is made.
    placeTabs();
    placeOutputPanels();

    m_canvas.move(17, 80);
    m_horizontalBar.setObjectName("ScrollBar1");
    m_horizontalBar.setAccessibleName("Scroll the preview sideways");
    // The bars frame the canvas: the horizontal one ends at x 16 + 434 = 450, where the vertical
    // one starts, and the vertical one ends at y 79 + 330 = 409, just above the horizontal one at
    // 410.
    m_horizontalBar.setGeometry(16, 410, 434, 19);
    m_verticalBar.setObjectName("ScrollBar2");
    m_verticalBar.setAccessibleName("Scroll the preview up and down");
    m_verticalBar.setGeometry(450, 79, 19, 330);
    connect(&m_canvas, &EditorCanvas::fullScreenRequested, this, &Tmain2::showFullScreen);

    placeToolbar();

    m_strip.move(16, 482);
    m_stripBar.setObjectName("strip_scroll");
    m_stripBar.setAccessibleName("Scroll the pictures");
    m_stripBar.setGeometry(16, 554, 689, 19);
    connect(&m_strip, &StripBox::pictureChosen, this, &Tmain2::pictureChanged);
    connect(&m_strip, &StripBox::fullScreenRequested, this, &Tmain2::showFullScreen);

    m_runButton.setObjectName("run_button");
    m_runButton.setAccessibleName("Run");
    m_runButton.setToolTip("Run");
    m_runButton.setSheet(m_runSheet, 0);
    m_runButton.move(778, 500);
    connect(&m_runButton, &TKvoImage::triggered, this, &Tmain2::run);

    m_minimise.setObjectName("sys_min");
    m_minimise.setAccessibleName("Minimise");
    m_minimise.setPicture(artwork("editor_min"));
    m_minimise.move(818, 1);
    connect(&m_minimise, &TKvoButton::clicked, this, &QWidget::showMinimized);
    m_close.setObjectName("sys_max");
    m_close.setAccessibleName("Close");
    m_close.setPicture(artwork("editor_close"));
    m_close.move(845, 1);
    connect(&m_close, &TKvoButton::clicked, this, &QWidget::close);

    m_tip.setObjectName("tip_label");
    m_tip.setText("Tip: Over 800*600 size pictures has been resized during editing process, will "
                  "not change output pictures size.");
    makeOverlayLabel(m_tip, true);
    m_tip.move(16, 580);
    m_tip.adjustSize();

    m_text = std::make_unique<TextEditing>(m_model, panelSlot(lkText), *this);
    // m_sure is still null here and is set later by attachSure(), so the callback looks it up at
    // the time of each message. Without an attached dialog the message is dropped.
    m_text->panelModel().message = [this](const std::string& text) {
        if (m_sure) {
            m_sure->ask(*this, OkOnly, QString::fromStdString(text));
        }
    };
    m_model.repaintStrip = [this] { m_strip.update(); };
    // While the text settings dialog is active, the next two presses on the canvas
    // or the strip (the ones that bring the editor back) start nothing.
    m_canvas.shareIgnorePresses(m_ignorePresses);
    m_strip.shareIgnorePresses(m_ignorePresses);
    // Asks the dialog on each call instead of storing a flag, so the canvas and the strip get its
    // present state however it was opened or closed.
    const auto dialogShowing = [this] { return m_text->dialog().isVisible(); };
    m_canvas.settingsDialogShowing = dialogShowing;
    m_strip.settingsDialogShowing = dialogShowing;
    // The count is set, not added to: activating the dialog twice in a row leaves 2, not 4. Hiding
    // the dialog sets it to 0, so the next press on the canvas or strip counts at once.
    connect(&m_text->dialog(), &Tadd_text_setup_form::activated, this,
            [this] { m_ignorePresses = 2; });
    connect(&m_text->dialog(), &Tadd_text_setup_form::hidden, this,
            [this] { m_ignorePresses = 0; });
    m_framePanel = std::make_unique<FramePanel>(m_model, &panelSlot(lkFrame));
    m_framePanel->setMessageSink([this](const QString& message) {
        // Every render of a frame whose file is gone says so; one dialog at a time.
        if (m_sure && !m_sure->isVisible()) {
            m_sure->ask(*this, OkOnly, message);
        }
    });
    placeLayers(state);
    showTab(m_model.CurrentTab());
}

// Runs after placeOutputPanels() and after m_text is made, since the callbacks installed here
// reach the resize panel, the text settings and the layer list through their pointers without a
// null test.
void Tmain2::placeLayers(editor::ProgramState& state) {
    m_imagePanel = std::make_unique<ImagePanel>(panelSlot(lkImage), m_model);
    m_layerModel = std::make_unique<editor::LayerListModel>(m_model);
    m_layerModel->program = &state;
    // A tab change asked for by the layer list takes the same path as a left-button release on the
    // tab, so the model's rules for choosing a tab apply to both.
    m_layerModel->showTab = [this](TLayerKind kind) { tabReleased(kind, Qt::LeftButton); };
    m_layerList = std::make_unique<LayerList>(this, *m_layerModel);
    m_layerModel->repaint = [this] { m_layerList->update(); };
    m_layerButtons = std::make_unique<LayerButtons>(*this, *m_layerList);
    // Copies the pointer as it is now, which is null during construction. attachSure() therefore
    // has to set it on the buttons again as well as on this window.
    m_layerButtons->sure = m_sure;
    // A panel's OK added a layer, or a tab press chose its kind's last layer: the
    // list shows and selects the row, whose layer goes into its panel.
    m_model.layerRowSelected = [this](int row) {
        m_layerModel->show();
        m_layerModel->selectRow(row);
        m_layerList->refresh();
        m_layerList->setFocus();
    };
    m_imagePanel->model().layerPictureChanged = [this] { m_layerList->update(); };
    // New text layers take the text settings window's font, size, style and colours.
    m_layerModel->makeTextLayer = [this] {
        auto layer = std::make_unique<TTextLayer>();
        layer->Lines = {std::string(editor::LayerListModel::kNewTextLayer)};
        m_text->settings().fillLayer(*layer);
        return layer;
    };
    // After each render: anchors and drags move the text panel's boxes, and crop rows
    // show the composed size, which a render may change.
    m_model.repaintCanvas = [this] {
        m_canvas.refresh();
        m_text->showValues();
        m_layerList->update();
    };
    // Resize rows of the layer list show the resize panel's boxes.
    m_layerModel->resizeBoxes = [this] {
        const editor::ResizePanelModel& resize = m_resizePanel->model();
        return editor::ResizeBoxes{resize.originalWidth(), resize.originalHeight(),
                                   resize.pixelMode(), resize.widthText(), resize.heightText()};
    };
}

// Members are destroyed in reverse order of declaration, so the panels, the layer list and m_text
// go before the canvas, and the model goes last. These callbacks use the members that go first;
// clearing them keeps a late call from the canvas or model from reaching a destroyed object.
Tmain2::~Tmain2() {
    m_canvas.cropValues = nullptr;
    m_canvas.cropBoxesWritten = nullptr;
    m_model.repaintCanvas = nullptr;
    m_model.repaintStrip = nullptr;
    m_model.layerRowSelected = nullptr;
}

void Tmain2::placeTabs() {
    for (int i = 0; i < editor::kTabCount; ++i) {
        const TLayerKind kind = kindOf(i);
        // The caption's length is passed explicitly, so the conversion does not depend on a
        // terminating zero.
        const QString caption =
            QString::fromUtf8(editor::kTabCaptions[std::size_t(i)].data(),
                              qsizetype(editor::kTabCaptions[std::size_t(i)].size()));
        auto& tab = m_tabs[std::size_t(i)];
        tab = std::make_unique<EditorTab>(this, m_tabSheet, i);
        tab->setAccessibleName(caption);
        // Tabs sit edge to edge, one cell width apart: tab 2 is at x 341 + 2 * 91 = 523, y 42.
        tab->move(TabRow + QPoint(i * TabCell.width(), 0));
        // Choosing a tab takes two steps: the press goes to the model here, except for the right
        // button, and the release goes to tabReleased(), which does the switch. The right button
        // is filtered only on the press; its release is still passed on.
        connect(tab.get(), &EditorTab::pressed, this, [this, kind](Qt::MouseButton button) {
            if (button != Qt::RightButton) {
                m_model.pressTab(kind);
            }
        });
        connect(tab.get(), &EditorTab::released, this,
                [this, kind](Qt::MouseButton button) { tabReleased(kind, button); });

        auto& slot = m_slots[std::size_t(i)];
        slot = std::make_unique<QWidget>(this);
        // The role first: naming a widget makes its accessible object.
        setAccessibleRole(*slot, QAccessible::Pane);
        slot->setAccessibleName(caption + " panel");
        // All slots share one rectangle, so showTab() must keep just one of them visible.
        slot->setGeometry(PanelPlace);
    }
}

void Tmain2::placeOutputPanels() {
    const PanelMessage sure = [this](const QString& text) {
        if (m_sure) {
            m_sure->ask(*this, OkOnly, text);
        }
    };
    m_cropPanel = std::make_unique<CropPanel>(panelSlot(lkCrop), m_model);
    m_cropPanel->message = sure;
    // The canvas and the crop panel exchange values in both directions: the canvas reads the
    // panel's values through this callback and hands back the box texts it wrote through the next
    // one. The destructor clears both.
    m_canvas.cropValues = [this] { return m_cropPanel->model().canvasValues(); };
    m_canvas.cropBoxesWritten = [this](const editor::canvas::CropBoxTexts& texts) {
        m_cropPanel->model().canvasWrote(texts);
    };
    m_resizePanel = std::make_unique<ResizePanel>(panelSlot(lkResize), m_model);
    m_resizePanel->message = sure;
    m_renamePanel = std::make_unique<RenamePanel>(panelSlot(lkRename), m_model);
    m_renamePanel->message = sure;
}

void Tmain2::placeToolbar() {
    for (int i = 0; i < kToolCount; ++i) {
        auto& button = m_tools[std::size_t(i)];
        button = std::make_unique<TKvoImage>(this);
        button->setSheet(m_toolSheet, i);
        button->move(ToolX[std::size_t(i)], ToolbarY);
        button->setToolTip(ToolHints[std::size_t(i)]);
        button->setAccessibleName(ToolHints[std::size_t(i)]);
        const Tool tool = static_cast<Tool>(i);
        connect(button.get(), &TKvoImage::triggered, this, [this, tool] { toolPressed(tool); });
    }
}

void Tmain2::open(QPoint topLeft) {
    move(topLeft);
    show();
    raise();
    activateWindow();
    // Read before activate() and kept, so the steps before and after the activation agree on
    // whether this is the first one.
    const bool first = m_model.FirstActivation();
    if (first) {
        m_canvas.firstActivation();
    }
    if (m_progress) {
        // The progress window lets events through while the folders are read; the
        // editor takes no clicks meanwhile (its Cancel is in the progress window).
        setEnabled(false);
        // Works as a scope guard: its deleter enables the window again when the block ends, also
        // when loadCollections() throws. Without it an exception would leave the editor disabled.
        const std::unique_ptr<QWidget, void (*)(QWidget*)> reenable(
            this, [](QWidget* window) { window->setEnabled(true); });
        m_framePanel->loadCollections(*m_progress, *this);
        // The progress window may have had the focus while it showed.
        activateWindow();
    }
    editor::Activation activation;
    try {
        // If this throws, the assignment does not happen and activation keeps its
        // default-constructed value, which the test below then reads.
        activation = m_model.activate();
    } catch (const Error&) {
        // A layer that cannot draw leaves the canvas as it was; the editor still opens.
    }
    if (activation.startTabLock) {
        // With this window as the context object, Qt drops the call if the window is destroyed
        // before the time is up. Hiding the window does not cancel it.
        QTimer::singleShot(editor::EditorModel::kTabLockMilliseconds, this,
                           [this] { m_model.tabLockExpired(); });
    }
    showTab(m_model.CurrentTab());
    if (first) {
        m_canvas.pictureLoaded();
        m_canvas.refresh();
    }
    m_strip.refresh();
    // Uses the same answer run() acts on, so the button is disabled exactly when the model reports
    // that a press would do nothing.
    m_runButton.setButtonEnabled(m_model.runPressed() != editor::RunAction::None);
}

// Serves both real tab releases and the layer list's requests. A button that canvasButton() does
// not map is ignored, and the window changes only once the model has accepted the tab.
void Tmain2::tabReleased(TLayerKind kind, Qt::MouseButton button) {
    const std::optional<editor::MouseButton> pressed = canvasButton(button);
    if (!pressed) {
        return;
    }
    bool chosen = false;
    try {
        chosen = m_model.chooseTab(kind, *pressed);
    } catch (const Error&) {
        // The model may already have switched tabs when the error was thrown. Comparing its
        // current tab with the requested one keeps the window in step with the model in either
        // case.
        chosen = m_model.CurrentTab() == kind;
    }
    if (chosen) {
        showTab(kind);
        if (kind == lkRename) {
            m_renamePanel->focusPattern();
        }
    }
}

// Marks one tab as current and shows only its slot, then tells the canvas. It does not change the
// model, so callers pass a kind the model has already settled on.
void Tmain2::showTab(TLayerKind kind) {
    for (int i = 0; i < editor::kTabCount; ++i) {
        m_tabs[std::size_t(i)]->setCurrent(kindOf(i) == kind);
        m_slots[std::size_t(i)]->setVisible(kindOf(i) == kind);
    }
    m_canvas.tabChanged(kind);
}

void Tmain2::toolPressed(Tool tool) {
    try {
        switch (tool) {
        case Tool::Preceding:
            // The model returns false when it did not move to another picture, and then nothing is
            // reloaded or repainted.
            if (m_model.showPreceding()) {
                pictureChanged();
            }
            break;
        case Tool::Next:
            if (m_model.showNext()) {
                pictureChanged();
            }
            break;
        case Tool::FullScreen:
            showFullScreen();
            break;
        case Tool::CanvasSize:
            m_canvas.fit();
            break;
        case Tool::TrueSize:
            m_canvas.trueSize();
            break;
        case Tool::ZoomIn:
            m_canvas.zoomIn();
            break;
        case Tool::ZoomOut:
            m_canvas.zoomOut();
            break;
        case Tool::Move:
            m_canvas.takeHand();
            break;
        }
    } catch (const Error&) {
        // A picture whose layers cannot draw keeps the last canvas.
    }
}

// Common end of a picture change, reached from the strip's signal and from the Preceding and Next
// buttons. The canvas is told of the new picture before it refreshes, and the strip is repainted
// to match.
void Tmain2::pictureChanged() {
    m_canvas.pictureLoaded();
    m_canvas.refresh();
    m_strip.update();
}

void Tmain2::showFullScreen() {
    imagelist::FullScreenView view(m_model.WorkBitmap(), this);
    // Blocks until the view closes, so the view can live on the stack.
    view.exec();
}

void Tmain2::run() {
    switch (m_model.runPressed()) {
    case editor::RunAction::NoChangesMessage:
        if (m_sure) {
            m_sure->ask(*this, OkOnly, QString::fromUtf8(editor::kNoChangesMessage));
        }
        break;
    case editor::RunAction::OpenOutputDialog:
        if (m_output) {
            m_output->showModal();
            // Copied once, so the model update and the closing steps below act on the same result.
            // A cancelled run skips batchFinished() but is still reported through
            // outputDialogClosed(), and the editor stays open.
            const bool completed = m_output->model().RunCompleted;
            if (completed) {
                m_model.batchFinished();
            }
            m_model.outputDialogClosed(completed);
            // After a completed run the main window takes the editor's place, and
            // the destination opens over it when the closing question said so.
            if (completed) {
                close();
                m_output->openDestinationIfAsked();
            }
        }
        break;
    case editor::RunAction::None:
        break;
    }
    // Reached from every case above, including when no dialog is attached, so the button does not
    // keep its pressed picture.
    m_runButton.resetPicture();
}

void Tmain2::closeEvent(QCloseEvent* event) {
    event->accept();
    // A close request that arrives when the window is already hidden is accepted but does nothing
    // more, so the model is not closed twice and closed() is not emitted twice. The signal comes
    // after hide(), so its receivers find the editor out of sight.
    if (!isVisible()) {
        return;
    }
    m_model.close();
    m_text->editorClosed();
    m_canvas.showArrow();
    hide();
    emit closed();
}

void Tmain2::keyPressEvent(QKeyEvent* event) {
    // Only the first press of a held space bar reaches the canvas, as auto-repeats are filtered
    // out before spaceDown() is called. When the canvas declines the key, it gets the default
    // handling.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && m_canvas.spaceDown()) {
        return;
    }
    QWidget::keyPressEvent(event);
}

void Tmain2::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeat also produces release events. Skipping them means spaceUp() is called only when
    // the key is really let go.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && m_canvas.spaceUp()) {
        return;
    }
    QWidget::keyReleaseEvent(event);
}

// Both the canvas and the strip receive each wheel turn with the cursor in screen coordinates. No
// choice between them is made here, so each has to judge from the position whether the turn is its
// own.
void Tmain2::wheelEvent(QWheelEvent* event) {
    const QPoint cursor = event->globalPosition().toPoint();
    const int delta = event->angleDelta().y();
    m_canvas.wheel(cursor, delta);
    m_strip.wheel(cursor, delta);
}

} // namespace lumigraf
