#pragma once

#include "TextSettingsModel.h"
#include "editor/EditorModel.h"
#include "editor/LayerPanel.h"

#include <functional>
#include <string>
#include <vector>

namespace lumigraf::editor {

// The "Add Text" panel's values and rules: the watermark text, opacity, rotation,
// tiling, position, anchors and auto resize. Its values drive the pending text
// preview until the first text layer exists; from then on every change also reaches
// the selected text layer. The typography comes from the text settings dialog.
class TextPanelModel : public LayerPanel {
public:
    static constexpr const char* kDefaultText = "Click to Input Text!";
    static constexpr const char* kPositionMessage = "         That place can only be digit.";
    static constexpr int kTileItem = 1; // "General", "Tile"

    TextPanelModel(EditorModel& editor, TextSettingsModel& dialog);
    TextPanelModel(const TextPanelModel&) = delete;
    TextPanelModel& operator=(const TextPanelModel&) = delete;

    // Shows the position message (the confirmation dialog, OK only, on the editor).
    std::function<void(const std::string&)> message;

    // --- Values as the controls show them -------------------------------------------
    const std::vector<std::string>& lines() const { return m_lines; }
    int alpha() const { return m_alpha; }          // text_alpha 0..255
    int alphaPercent() const { return m_percent; } // Edit3 0..100
    int rotation() const { return m_rotation; }    // text_rotate and edit4
    bool tiling() const { return m_tiling; }       // can_tile is "Tile"
    int spacing() const { return m_spacing; }      // text_space and TILE_VALUE
    // The position boxes: the typed text while it stands for the centre, else the
    // centre in percent (an anchor or a drag moved it).
    std::string xText() const;
    std::string yText() const;
    bool autoResize() const { return m_autoResize; } // CheckBox4
    double TextAutoWidthRatio() const { return m_TextAutoWidthRatio; }
    double TextAutoAspect() const { return m_TextAutoAspect; }

    // --- Handlers -------------------------------------------------------------------
    void memoChanged(const std::vector<std::string>& lines);
    void alphaBarChanged(int alpha);
    void alphaBoxChanged(int percent);
    void rotationChanged(int degrees);
    void tilingChosen(int item);
    void spacingChanged(int spacing);
    void xEdited(const std::string& text);
    void yEdited(const std::string& text);
    void anchorPressed(TAnchor anchor, MouseButton button);
    void autoResizeClicked(bool checked);
    // Releasing the mouse on the opacity, rotation or spacing bar renders once more,
    // now in full quality.
    void barReleased(MouseButton button);
    // The OK button.
    std::optional<int> okPressed() { return m_editor.commitPanel(lkText); }
    // Unticks and ticks the auto-resize box, so that the figures follow the text's new
    // size; renders only when the box is not ticked.
    void refreshAutoResize();

    // --- LayerPanel -----------------------------------------------------------------
    std::unique_ptr<TLayer> makeLayer() const override;
    bool editorOpened() override;
    void loadLayer(const TLayer& layer) override;

private:
    void positionEdited(std::string& text, const std::string& typed, bool horizontal);
    void changeLayer(const std::function<void(TTextSettings&)>& change);
    const TTextLayer* measuredText();

    EditorModel& m_editor;
    TextSettingsModel& m_dialog;
    std::unique_ptr<TLayer> m_measuring; // the pending text while it is measured
    std::vector<std::string> m_lines{kDefaultText};
    int m_alpha = 255;
    int m_percent = 100;
    int m_rotation = 0;
    bool m_tiling = false;
    int m_spacing = 1;
    std::string m_xText = "50";
    std::string m_yText = "50";
    bool m_autoResize = true;
    double m_TextAutoWidthRatio = 0;
    double m_TextAutoAspect = 0;
};

} // namespace lumigraf::editor
