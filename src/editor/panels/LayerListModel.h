#pragma once

#include "LayerCaption.h"
#include "editor/EditorModel.h"
#include "layers/TextLayer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumigraf::editor {

// The layer list: one 46-pixel row per layer of the stack, the eye box that switches
// a layer on and off, the seven buttons under the list and the template files. The
// selected row is the editor's (EditorModel::selectedRow); selecting one loads its
// layer into its panel. The window draws the rows from what this says.
class LayerListModel {
public:
    static constexpr int kRowHeight = 46;
    static constexpr std::string_view kNewTextLayer = "New Text Layer";
    static constexpr std::string_view kOverwriteTemplate =
        "Current watermark template already exist, overwritten it?";

    // The template reader's program folder (for paths into Example, Texture and
    // pattern) defaults to the running program's.
    explicit LayerListModel(EditorModel& editor, std::string programFolder = {});

    // The text layer "Add New Text Layer" adds, with the text settings dialog's font
    // and colours; a plain one in Liberation Sans until it is set.
    std::function<std::unique_ptr<TTextLayer>()> makeTextLayer;
    // The resize panel's boxes; without it the picture's original size and "??? x ???".
    std::function<ResizeBoxes()> resizeBoxes;
    // The tab of a kind must be shown (its panel now edits the selected layer).
    std::function<void(TLayerKind)> showTab;
    // The rows must be drawn again.
    std::function<void()> repaint;
    // The program's shared flags: a press on the list renders in full quality.
    ProgramState* program = nullptr;

    int selectedRow() const { return m_editor.selectedRow(); }
    int rowCount() const { return static_cast<int>(m_editor.layerStack().size()); }
    bool shown() const { return m_shown; }
    // The list is shown from the first layer on and stays so.
    void show() { m_shown = true; }
    const TLayer& layer(int row) const;
    LayerCaption caption(int row) const;
    // The row under a point of the list, none below the last row.
    std::optional<int> rowAt(int y, int scrollTop = 0) const;
    static bool inEyeBox(int x, int y);

    // --- The mouse on the list --------------------------------------------------------
    // A left press at (x, y) of the list scrolled down by scrollTop rows: selects the
    // row under it, switches the layer on or off in its eye box, loads the row's layer
    // and shows its tab, renders.
    void press(int x, int y, int scrollTop = 0);
    void release();
    // A double click toggles the selected layer (after the press of its second click).
    void doubleClick();
    // Selects a row and loads its layer (a keyboard move, the editor's own choice).
    void selectRow(int row);

    // --- The buttons ------------------------------------------------------------------
    bool moveDown();
    bool moveUp();
    void addTextLayer();
    void addImageLayer();
    // "Delete Current Layer"; false when nothing was deleted.
    bool deleteLayer();

    // --- Templates and designs ---------------------------------------------------------
    // Whether "Save a template(*.WTL)" has anything to write.
    bool canSaveTemplate() const { return rowCount() > 0; }
    // What a template (*.WTL) of the editor's design would leave out, a line for each
    // (the panels' anchors, margins, a resize by percentages); empty when nothing.
    std::vector<std::string> templateLosses() const;
    // The question saving a template asks when it would leave something out: what, and
    // whether to save without it; none when a template holds the whole design.
    std::optional<std::string> templateLossQuestion() const;
    // Writes the editor's design (EditorModel::design) as a template when the name
    // ends in .WTL, else as a JSON design, which holds all of it. Throws Error (the
    // file named) when it cannot be written.
    void saveDesignFile(const std::string& path) const;
    // Replaces the stack by the layers of a template (*.WTL) or a JSON design, reading
    // their pictures; throws Error (kNotATemplate exactly for a .WTL file that is not
    // a template) and keeps the stack as it was when the file does not read whole.
    void openDesignFile(const std::string& path);

private:
    void added();
    void loadSelected();
    void render();
    void redraw();

    EditorModel& m_editor;
    std::string m_programFolder;
    bool m_shown = false;
};

} // namespace lumigraf::editor
