#pragma once

#include "editor/LayerPanel.h"
#include "layers/SimpleLayers.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace lumigraf::editor {

class EditorModel;

struct SizePreset {
    const char* text;
    int width; // 0: the entry changes nothing
    int height;
};

// The size list of the resize panel (bsSkinComboBox1), "Custom" first.
inline constexpr std::array<SizePreset, 17> kSizePresets = {{
    {"Custom", 0, 0},
    {"Small, 160 x 120", 160, 120},
    {"Medium, 320 x 240", 320, 240},
    {"NTSC, 640 x 480", 640, 480},
    {"NTSC, 648 x 486", 648, 486},
    {"NTSC, 720 x 480", 720, 480},
    {"NTSC D1, 720 x 486", 720, 486},
    {"NTSC D1 Square Pix, 720 x 540", 720, 540},
    {"PAL D1/DV, 720 x 576", 720, 576},
    {"PAL D1/DV Square Pix, 768 x 576", 768, 576},
    {"HDTV, 1280 x 720", 1280, 720},
    {"D4, 1440 x 1024", 1440, 1024},
    {"Cineon Half, 1828 x 1332", 1828, 1332},
    {"HDTV1, 1920 x 1080", 1920, 1080},
    {"Film(2k), 2048 x 1536", 2048, 1536},
    {"D16, 2880 x 2048", 2880, 2048},
    {"Cineon Full, 3656 x 2664", 3656, 2664},
}};

// The resampling filters of ComboBox1, by the index the layer stores.
inline constexpr std::array<const char*, 3> kResizeFilters = {"Smooth", "Sharpen", "Sawtooth"};

// The resize panel (Panel_resize) without its widgets: the output size in pixels or
// percent, the size list, the lock of the percentages, the hidden proportion link
// and the filter. The editor's resize layers read their size from here.
class ResizePanelModel : public LayerPanel {
public:
    static constexpr int kWidthLimit = 8888;
    static constexpr int kHeightLimit = 6666;
    static constexpr int kPercentMin = 1;
    static constexpr int kPercentMax = 999;
    static constexpr const char* kNoChanges = "      The size have no changes, please resize.";
    static constexpr const char* kConstrainCaption = "  Constrain Proportion";

    // Resize layers follow the panel from its making to its end.
    explicit ResizePanelModel(EditorModel& editor);
    ~ResizePanelModel() override;
    ResizePanelModel(const ResizePanelModel&) = delete;
    ResizePanelModel& operator=(const ResizePanelModel&) = delete;

    bool pixelMode() const { return m_pixelMode; }
    const std::string& widthText() const { return m_widthText; } // pic_width
    const std::string& heightText() const { return m_heightText; }
    int presetIndex() const { return m_preset; }
    double widthPercent() const { return m_widthPercent; }
    double heightPercent() const { return m_heightPercent; }
    bool lock() const { return m_lock; }
    bool constrainTicked() const { return m_constrainTicked; } // CheckBox5
    const std::string& constrainCaption() const { return m_constrainCaption; }
    bool ResizeConstrain() const { return m_linked; }
    double ResizeAspect() const { return m_linkRatio; }
    int filter() const { return m_filter; }
    // The "Original Image Size:" boxes.
    const std::string& originalWidth() const { return m_originalWidth; }
    const std::string& originalHeight() const { return m_originalHeight; }

    void setPixelMode(bool pixel);
    void setWidthText(const std::string& text);
    void setHeightText(const std::string& text);
    void choosePreset(int index);
    void setWidthPercent(double percent);
    void setHeightPercent(double percent);
    void setLock(bool ticked);
    void setConstrain(bool ticked);
    void setFilter(int index);
    void reset();
    // The OK button: the message that refuses it, or none (a layer was added, or one
    // existed already and the button only redraws itself).
    std::optional<std::string> ok();

    // The panel's choice as resize layers read it.
    ResizePanelState choice() const;

    // Called after every change of the values, for the view to show them.
    std::function<void()> changed;

    std::unique_ptr<TLayer> makeLayer() const override;
    bool editorOpened() override;
    void pictureLoaded() override;
    void loadLayer(const TLayer& layer) override;
    void designOpened(const TLayer& layer) override;

private:
    void showOriginalSize();
    void relink();
    void sizeChanged(bool width, bool linkPartner);
    // Hands the choice to the editor, stores into a selected resize layer, renders.
    void commit(const std::function<void(TResizeLayer&)>& change);
    std::optional<std::string> refusal() const;
    void notify();

    EditorModel& m_editor;
    bool m_pixelMode = true;
    std::string m_widthText = "0";
    std::string m_heightText = "0";
    int m_preset = 0;
    double m_widthPercent = 100;
    double m_heightPercent = 100;
    bool m_lock = false;
    bool m_constrainTicked = false;
    std::string m_constrainCaption = kConstrainCaption;
    bool m_linked = false; // ResizeConstrain
    double m_linkRatio = 1.0;
    bool m_resetting = false;
    int m_filter = 0;
    std::string m_originalWidth;
    std::string m_originalHeight;
};

} // namespace lumigraf::editor
