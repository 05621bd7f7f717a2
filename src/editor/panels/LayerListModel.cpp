/*
 * Runs the layer list: it maps mouse positions to rows, reorders, adds and deletes layers in the
 * editor's stack, and saves and opens designs. The stack and the selected row belong to the
 * editor, so a row number is simply an index into the stack. After the stack or the selection
 * changes, the row is selected first, its layer is then loaded into its panel where needed, and
 * the list is repainted. The editor's pointer-pressed flag decides whether loading a layer also
 * brings its tab forward.
 */
#include "LayerListModel.h"

#include "layers/DesignFile.h"
#include "layers/DesignJson.h"
#include "layers/FrameLayer.h"
#include "layers/ImageLayer.h"
#include "layers/SimpleLayers.h"
#include "layers/TemplateFile.h"
#include "platform/AppFolder.h"
#include "platform/AtomicFile.h"
#include "platform/Error.h"

#include <utility>

namespace lumigraf::editor {

namespace {

std::unique_ptr<TTextLayer> plainTextLayer() {
    auto layer = std::make_unique<TTextLayer>();
    layer->Lines = {std::string(LayerListModel::kNewTextLayer)};
    layer->FontName = "Liberation Sans";
    return layer;
}

} // namespace

LayerListModel::LayerListModel(EditorModel& editor, std::string programFolder)
    : m_editor(editor),
      m_programFolder(programFolder.empty() ? appFolder() : std::move(programFolder)) {}

// The checked access throws for a row outside the stack; a negative row turns into a huge index
// and is caught the same way.
const TLayer& LayerListModel::layer(int row) const {
    return *m_editor.layerStack().at(static_cast<std::size_t>(row));
}

LayerCaption LayerListModel::caption(int row) const {
    const TLayer& shown = layer(row);
    // Kind decides which class the layer is cast to, so the two must agree. An image layer falls
    // through to the empty caption at the end.
    switch (shown.Kind) {
    case lkText: {
        const auto& text = static_cast<const TTextLayer&>(shown);
        return {text.Lines.empty() ? std::string() : text.Lines.front(), {}};
    }
    case lkFrame:
        return {frameCaption(static_cast<const TFrameLayer&>(shown).Settings), {}};
    case lkCrop: {
        const FastBitmap& work = m_editor.WorkBitmap();
        return cropCaption(static_cast<const TCropLayer&>(shown).Settings,
                           {work.width(), work.height()}, m_editor.PreviewScaleX(),
                           m_editor.PreviewScaleY());
    }
    case lkResize: {
        if (resizeBoxes) {
            return resizeCaption(resizeBoxes());
        }
        const BitmapSize original = m_editor.originalSize();
        return resizeCaption(
            {std::to_string(original.width), std::to_string(original.height), false, {}, {}});
    }
    case lkRename:
        return {"Rename...", {}};
    case lkImage:
        break;
    }
    return {};
}

std::optional<int> LayerListModel::rowAt(int y, int scrollTop) const {
    // Needed before the division, which rounds toward zero: -10 / 46 is 0 and would count as the
    // first visible row.
    if (y < 0) {
        return std::nullopt;
    }
    // scrollTop counts rows, not pixels: y = 100 with two rows scrolled away is 2 + 2, row 4.
    const int row = y / kRowHeight + scrollTop;
    if (row >= rowCount()) {
        return std::nullopt;
    }
    return row;
}

bool LayerListModel::inEyeBox(int x, int y) {
    const int inRow = y % kRowHeight;
    // The limits themselves are outside, which leaves x from 9 to 34 and 11 to 34 within the row.
    // A y of 60 is 14 into the second row and so hits its box.
    return x > 8 && x < 35 && inRow > 10 && inRow < 35;
}

void LayerListModel::render() {
    try {
        m_editor.RenderPreview();
    } catch (const Error&) {
        // A layer that cannot draw leaves the canvas as it was.
    }
}

void LayerListModel::redraw() {
    if (repaint) {
        repaint();
    }
}

// The selected row's layer goes into its panel; while the pointer is pressed on the
// list, its tab is shown too.
void LayerListModel::loadSelected() {
    const std::optional<TLayerKind> kind = m_editor.loadSelectedLayer();
    if (kind && m_editor.PointerPressed() && showTab) {
        showTab(*kind);
    }
}

void LayerListModel::selectRow(int row) {
    m_editor.selectRow(row);
    loadSelected();
    redraw();
}

void LayerListModel::press(int x, int y, int scrollTop) {
    // Set before loadSelected, which shows the tab only while the flag is up. It is also set by a
    // press below the last row and stays so until release.
    m_editor.setPointerPressed(true);
    const std::optional<int> row = rowAt(y, scrollTop);
    if (!row) {
        return;
    }
    if (inEyeBox(x, y)) {
        TLayer& pressed = *m_editor.layerStack()[static_cast<std::size_t>(*row)];
        pressed.Enabled = !pressed.Enabled;
    }
    m_editor.selectRow(*row);
    loadSelected();
    redraw();
    // Cleared before the render below, so that the render already sees it.
    if (program) {
        program->LeftButtonDown = false;
    }
    render();
}

void LayerListModel::release() {
    m_editor.setPointerPressed(false);
}

void LayerListModel::doubleClick() {
    const int row = m_editor.selectedRow();
    if (row < 0) {
        return;
    }
    TLayer& chosen = *m_editor.layerStack()[static_cast<std::size_t>(row)];
    chosen.Enabled = !chosen.Enabled;
    redraw();
    render();
}

bool LayerListModel::moveDown() {
    const int row = m_editor.selectedRow();
    // Refuses both when nothing is selected and when the last row is, as there is no row below to
    // swap with.
    if (row < 0 || row + 1 >= rowCount()) {
        return false;
    }
    LayerStack& stack = m_editor.layerStack();
    std::swap(stack[std::size_t(row)], stack[std::size_t(row) + 1]);
    // The selection follows the moved layer. Its panel already holds that layer, so nothing is
    // loaded again.
    m_editor.selectRow(row + 1);
    redraw();
    render();
    return true;
}

bool LayerListModel::moveUp() {
    const int row = m_editor.selectedRow();
    if (row <= 0 || row >= rowCount()) {
        return false;
    }
    LayerStack& stack = m_editor.layerStack();
    std::swap(stack[std::size_t(row)], stack[std::size_t(row) - 1]);
    m_editor.selectRow(row - 1);
    redraw();
    render();
    return true;
}

// A layer appended by a button: rendered, its row shown and selected, its tab open.
void LayerListModel::added() {
    render();
    m_shown = true;
    // The new layer is the last in the stack, so the callers must have appended it before calling
    // added.
    const TLayerKind kind = m_editor.layerStack().back()->Kind;
    m_editor.selectRow(rowCount() - 1);
    loadSelected();
    redraw();
    // The tab is opened here because loadSelected does so only during a press on the list, and a
    // button is not one.
    if (showTab) {
        showTab(kind);
    }
}

void LayerListModel::addTextLayer() {
    // An unset callback and one that returns null end the same way, with the plain layer.
    std::unique_ptr<TTextLayer> text = makeTextLayer ? makeTextLayer() : nullptr;
    if (!text) {
        text = plainTextLayer();
    }
    m_editor.layerStack().push_back(std::move(text));
    added();
}

void LayerListModel::addImageLayer() {
    auto image = std::make_unique<TImageLayer>();
    // Takes the panel's working picture, so an inversion made there comes along. The settings are
    // those of a fresh TImageLayer, not the panel's, and added then has the editor load that
    // layer.
    image->setPlanes(m_editor.PanelPicture(), m_editor.PanelMask());
    m_editor.layerStack().push_back(std::move(image));
    added();
}

bool LayerListModel::deleteLayer() {
    const int row = m_editor.selectedRow();
    // Checked before the erase, which needs a valid row.
    if (m_editor.RenderSuspended() || row < 0 || row >= rowCount()) {
        return false;
    }
    LayerStack& stack = m_editor.layerStack();
    stack.erase(stack.begin() + row);
    // Raised only around the loading, so that loadSelected also shows the tab of the layer now
    // selected.
    m_editor.setPointerPressed(true);
    // The row number stays, which selects the layer that moved up into the gap. Of four layers,
    // deleting row 1 selects row 1 again and deleting row 3 selects row 2; deleting the only layer
    // gives -1, no selection.
    m_editor.selectRow(std::min(row, rowCount() - 1));
    loadSelected();
    redraw();
    m_editor.setPointerPressed(false);
    render();
    return true;
}

std::vector<std::string> LayerListModel::templateLosses() const {
    // The namespace is spelled out because the member of the same name would otherwise hide the
    // free function.
    return lumigraf::templateLosses(m_editor.design());
}

std::optional<std::string> LayerListModel::templateLossQuestion() const {
    const std::vector<std::string> losses = templateLosses();
    if (losses.empty()) {
        return std::nullopt;
    }
    std::string question = "A template (*.WTL) cannot hold all of this design:\n";
    for (const std::string& loss : losses) {
        question += loss + "\n";
    }
    return question + "Save the template without them? A design (*.json) keeps them.";
}

void LayerListModel::saveDesignFile(const std::string& path) const {
    // What the canvas shows, the panels' anchors and size included.
    const LayerStack design = m_editor.design();
    // An empty design returns quietly: no file is written and no error is thrown.
    if (design.empty()) {
        return;
    }
    if (isTemplatePath(path)) {
        // Comes before saveTemplate, so an error thrown by the check stops the save before it
        // starts.
        checkTemplateCanHold(design);
        saveTemplate(design, path);
        return;
    }
    const std::string json = designJson(design);
    writeFileAtomically(path, Bytes(json.begin(), json.end()));
}

void LayerListModel::openDesignFile(const std::string& path) {
    // A template's paths into the program's folders move into this copy's; a design's
    // relative paths are taken from its folder.
    LayerStack opened = isTemplatePath(path) ? readTemplateFile(path, m_programFolder)
                                             : loadDesignFile(path, LayerFiles::Leave);
    // The work is done on the local stack. An error thrown while reading or preparing it leaves
    // the editor's layers as they were, since they are replaced only by openDesign below.
    for (auto& entry : opened) {
        if (entry->Kind == lkImage) {
            // A missing picture file leaves the panel's watermark in the layer.
            auto& image = static_cast<TImageLayer&>(*entry);
            image.setPlanes(m_editor.PanelPicture(), m_editor.PanelMask());
            image.Load();
        } else if (entry->Kind == lkFrame) {
            auto& frame = static_cast<TFrameLayer&>(*entry);
            // Both numbers are reset before LoadPattern runs, so it does not start from values
            // that came with the file.
            frame.Settings.LoadedPattern = -1;
            frame.Settings.RequestedPattern = 0;
            frame.LoadTexture();
            frame.LoadPattern();
        }
    }
    m_editor.openDesign(std::move(opened));
    m_shown = true;
    m_editor.setPointerPressed(true);
    // Selects the last layer, or -1 when the opened design has none. As in deleteLayer, the flag
    // is up during the loading so that the layer's tab is shown.
    m_editor.selectRow(rowCount() - 1);
    loadSelected();
    redraw();
    m_editor.setPointerPressed(false);
    render();
}

} // namespace lumigraf::editor
