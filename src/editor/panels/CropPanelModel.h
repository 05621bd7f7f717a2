#pragma once

#include "editor/LayerPanel.h"
#include "editor/canvas/CanvasInteraction.h"
#include "editor/canvas/CropPanelValues.h"
#include "layers/SimpleLayers.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace lumigraf::editor {

class EditorModel;

// The crop panel (Panel_crop) without its widgets: the four edges in percent and in
// full-size pixels with the rules that guard them, the proportion lock and the size
// text. The canvas overlay reads the rectangle from here and its handles write the
// boxes back through the same rules.
class CropPanelModel : public LayerPanel {
public:
    enum Edge { Left, Top, Right, Bottom };
    static constexpr const char* kOnlyDigits = "That place can only be digit.";

    explicit CropPanelModel(EditorModel& editor);

    // --- Values as the boxes show them ------------------------------------------------
    bool pixelMode() const { return m_pixelMode; }
    double percent(Edge edge) const { return m_percent[edge]; }
    const std::string& pixelText(Edge edge) const { return m_pixelText[edge]; }
    // The last accepted text of a pixel box (LastCropLeft ... LastCropBottom).
    const std::string& lastPixelText(Edge edge) const { return m_lastPixel[edge]; }
    bool constrain() const { return m_constrain; }
    const std::string& sizeText() const { return m_sizeText; } // Edit9
    double CropProportion() const { return m_proportion; }
    bool CropUpdating() const { return m_updating; }
    bool CropRectMoving() const { return m_rectMoving; }
    // The largest value the right (width) and bottom (height) pixel boxes take.
    int pixelMaximum(Edge edge) const;

    // --- Handlers; each returns the messages to show, in order -------------------------
    void setPixelMode(bool pixel);
    std::vector<std::string> setPercentText(Edge edge, const std::string& text);
    std::vector<std::string> setPixelText(Edge edge, const std::string& text);
    void setConstrain(bool ticked);
    // The reset button: 10/10/90/90 percent and the same place in full-size pixels.
    void reset();
    // The OK button; the new layer-list row, none when a crop layer exists already.
    std::optional<int> ok();

    // --- The canvas -------------------------------------------------------------------
    // The rectangle as the overlay and the mouse read it.
    canvas::CropPanelValues canvasValues() const;
    // A handle drag or a move wrote the boxes.
    void canvasWrote(const canvas::CropBoxTexts& texts);

    // Called after every change of the values, for the view to show them.
    std::function<void()> changed;

    // --- LayerPanel -------------------------------------------------------------------
    std::unique_ptr<TLayer> makeLayer() const override;
    bool tabChosen() override;
    bool editorOpened() override;
    void loadLayer(const TLayer& layer) override;

private:
    struct FullSize {
        double width = 0;
        double height = 0;
    };
    FullSize fullSize() const;
    std::string checkedPixel(Edge edge, const std::string& text, std::vector<std::string>& out);
    void keepProportion(Edge edge);
    void writePartner(Edge edge, long long value);
    void updateSize();
    // Stores into a selected crop layer; renders unless a mouse action is going on.
    void store(const std::function<void(TCropSettings&)>& change);
    void notify();

    EditorModel& m_editor;
    bool m_pixelMode = false;
    std::array<double, 4> m_percent{20, 20, 80, 80};
    std::array<std::string, 4> m_pixelText{"8", "8", "80", "80"};
    std::array<std::string, 4> m_lastPixel{"8", "8", "80", "80"};
    bool m_constrain = false;
    std::string m_sizeText;
    double m_proportion = 0;
    bool m_updating = false;
    bool m_rectMoving = false;
};

} // namespace lumigraf::editor
