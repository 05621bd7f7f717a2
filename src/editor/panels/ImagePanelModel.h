#pragma once

#include "editor/EditorModel.h"
#include "editor/LayerPanel.h"
#include "layers/ImageLayer.h"
#include "platform/Settings.h"

#include <functional>
#include <string>
#include <string_view>

namespace lumigraf::editor {

// The "Add Image" panel's values and rules: opacity, rotation, tiling, position,
// anchors, size and auto resize of the image watermark. Each handler changes the
// panel's value and that of the selected image layer, then renders, as the window's
// controls are moved; the window shows what the getters say.
class ImagePanelModel : public LayerPanel {
public:
    static constexpr std::string_view kNotADigit = "That place can only be digit.";
    static constexpr int kSizeMin = 1;
    static constexpr int kSizeMax = 500;
    static constexpr int kSpacingMax = 500;

    enum class Axis { X, Y };

    // Setup.ini is where the chosen watermark is remembered ("logo").
    explicit ImagePanelModel(EditorModel& editor, Settings settings = Settings());
    ~ImagePanelModel() override;
    ImagePanelModel(const ImagePanelModel&) = delete;
    ImagePanelModel& operator=(const ImagePanelModel&) = delete;

    // A plain message box with one OK button.
    std::function<void(std::string_view message)> showMessage;
    // The controls must show the model's values again (a handler wrote a partner).
    std::function<void()> changed;
    // The layer list shows a layer's picture: after a selected layer got a new one.
    std::function<void()> layerPictureChanged;

    // --- Paired track bars and number boxes -------------------------------------------
    int alpha() const { return m_alpha; }               // image_alpha, 0..255
    int alphaPercent() const { return m_alphaPercent; } // edit5
    void setAlpha(int alpha);
    void setAlphaPercent(int percent);
    int angle() const { return m_angle; } // image_rotate and edit6
    void setAngle(int degrees);
    int spacing() const { return m_spacing; } // image_space and tile_value1
    void setSpacing(int spacing);

    // --- Tiling (can_tile1) -----------------------------------------------------------
    bool tiling() const { return m_tiling; }
    // "Tile" or "General": also moves the centre to the top-left corner.
    void setTiling(bool tile);

    // --- Position boxes EDIT_X2 and EDIT_Y2 -------------------------------------------
    const std::string& positionText(Axis axis) const { return axis == Axis::X ? m_xText : m_yText; }
    // The box's text changed: stores the centre it gives, clamped to -10..110 percent;
    // the box's text may change (clamped, or "90" after the message).
    void setPositionText(Axis axis, const std::string& text);
    // The boxes show the panel's centre again (after an anchor or a drag moved it).
    void showCentre();
    // An anchor button released with any but the right button.
    void pressAnchor(TAnchor anchor);

    // --- Size -------------------------------------------------------------------------
    bool lockRatio() const { return m_lockRatio; }
    void setLockRatio(bool locked);
    int widthPercent() const { return m_width; }   // width_bar
    int heightPercent() const { return m_height; } // height_bar
    void setWidthPercent(int percent);
    void setHeightPercent(int percent);
    // Edit8 and Edit10: the percentages as factors.
    const std::string& factorText(Axis axis) const {
        return axis == Axis::X ? m_widthFactor : m_heightFactor;
    }
    // The factor is shown orange while it reads exactly "1", black otherwise.
    static bool factorIsPlain(const std::string& text) { return text == "1"; }
    // Enter or leaving a factor box: the bar takes the factor (1 when it is none).
    void enterFactor(Axis axis, const std::string& text);

    // --- Auto resize (CheckBox1) ------------------------------------------------------
    bool autoResize() const { return m_autoResize; }
    void setAutoResize(bool checked);
    double ImageAutoWidthRatio() const { return m_autoWidthRatio; }
    double ImageAutoAspect() const { return m_autoAspect; }

    // --- The watermark picture --------------------------------------------------------
    const std::string& VudizivodFile() const { return m_vudizivodFile; }
    // Makes the file the panel's watermark and remembers it for the next start;
    // false, changing nothing, when it does not load.
    bool LoadVudizivodImage(const std::string& path);
    // The watermark library closed with a file chosen: the panel and a selected image
    // layer take it; renders.
    bool chooseWatermark(const std::string& path);
    // "Invert": the panel's working picture only.
    void invert();

    // --- LayerPanel -------------------------------------------------------------------
    std::unique_ptr<TLayer> makeLayer() const override;
    bool tabChosen() override;
    // The working picture went back to the originals: the preview shows them.
    void pictureLoaded() override { notify(); }
    void loadLayer(const TLayer& layer) override;

private:
    void changeLayer(const std::function<void(TImageSettings&)>& change);
    void estimateWidth();
    void estimateHeight();
    void notify();
    void render();

    EditorModel& m_editor;
    Settings m_settings;
    int m_alpha = 255;
    int m_alphaPercent = 100;
    int m_angle = 0;
    int m_spacing = 0;
    bool m_tiling = false;
    std::string m_xText = "50";
    std::string m_yText = "50";
    bool m_lockRatio = true;
    int m_width = 100;
    int m_height = 100;
    std::string m_widthFactor = "1";
    std::string m_heightFactor = "1";
    bool m_autoResize = true;
    double m_autoWidthRatio = 0;
    double m_autoAspect = 0;
    std::string m_vudizivodFile;
};

} // namespace lumigraf::editor
