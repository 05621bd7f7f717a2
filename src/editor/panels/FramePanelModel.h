#pragma once

#include "FrameCollections.h"
#include "editor/LayerPanel.h"
#include "layers/FrameLayer.h"
#include "layers/LayerRecords.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace lumigraf::editor {

class EditorModel;

inline constexpr const char* kTextureMissing = "Texture inexist.";
inline constexpr const char* kTextureUnreadable = "Chosen Texture are null.";
inline constexpr const char* kPatternMissing = "Frames inexist.";
inline constexpr const char* kPatternUnreadable = "Chosen Frames are null.";

// The frame panel without its widgets: the values of its controls, which groups are
// enabled, the chosen texture and pattern, and the planes the pending frame is drawn
// with. Each value it takes is also written into a selected frame layer.
class FramePanelModel : public LayerPanel {
public:
    // Ranges of the panel's boxes and the texts their shapes show.
    static constexpr int kFrameSizeMax = 1000;
    static constexpr int kFrameSizeStep = 10;
    static constexpr int kInnerWidthMin = 1;
    static constexpr int kInnerWidthMax = 1000;
    static constexpr int kOffsetLimit = 10000;
    static constexpr int kOpacityStep = 10;
    static constexpr int kLineWidthMin = 1;
    static constexpr int kLineWidthMax = 1000;
    static constexpr int kFrameWidthMax = 1000;
    static constexpr int kFrameWidthStep = 5;
    static constexpr std::array<std::string_view, 3> kShapeNames{"Rectangle", "Ellipse", "Diamond"};

    explicit FramePanelModel(EditorModel& editor);

    // --- Collections ------------------------------------------------------------------
    // Reads the two folders once per run (a list already read is kept) and chooses the
    // first texture and pattern. A list that ends empty switches its element off for
    // good and the outer line on.
    void loadCollections(const std::string& patternFolder, const std::string& textureFolder,
                         imagelist::ProgressSink& progress);
    const FrameCollections& collections() const { return m_collections; }
    // Until the collections are read the switches stay as the panel starts; a list
    // read empty takes its switch away.
    bool textureAvailable() const {
        return !m_collectionsRead || !m_collections.textures().empty();
    }
    bool patternAvailable() const {
        return !m_collectionsRead || !m_collections.patterns().empty();
    }

    // The panel's messages ("Texture inexist." ...), shown by the window.
    std::function<void(const std::string&)> showMessage;

    // --- Values -----------------------------------------------------------------------
    // The controls' values in the layer's record; the identifiers are those of the
    // pickers' selections.
    const TFrameSettings& values() const { return m_values; }
    int textureChoice() const { return m_textureChoice; }
    int SelectedPattern() const { return m_selectedPattern; }
    int PanelLoadedPattern() const { return m_loadedPattern; }
    std::string texturePath() const;
    std::string patternPath() const;

    bool textureGroupEnabled() const { return m_values.Texture && textureAvailable(); }
    bool innerLineControlsEnabled() const { return textureGroupEnabled() && m_values.InnerLine; }
    bool patternGroupEnabled() const { return m_values.Pattern && patternAvailable(); }
    bool outerLineGroupEnabled() const { return m_values.OuterLine != 0; }

    // A layer read from a template names its files: the pickers show them when the
    // collections hold them (nothing is written into a layer). False otherwise.
    bool showTextureFile(const std::string& path);
    bool showPatternFile(const std::string& path);

    // Element switches.
    void setTextureOn(bool on);
    void setPatternOn(bool on);
    void setOuterLineOn(bool on);
    // A picker's selection; out-of-range indices are ignored.
    void chooseTexture(int index);
    void choosePattern(int index);

    void setShape(int shape);
    void setFrameSize(int size);
    void setInnerLine(bool on);
    void setInnerLineWidth(int width);
    void setInnerLineColor(TColor colour);
    // The opacity track bar and its percent box.
    void setTextureAlpha(int alpha);
    void setTextureAlphaPercent(int percent);
    int textureAlphaPercent() const;
    void setPatternOffsetX(int offset);
    void setPatternOffsetY(int offset);
    void setPatternBackColor(TColor colour);
    void setPatternOpacity(int percent);
    void setHighQuality(bool high);
    void setLineWidth(int width);
    void setFrameWidth(int width);
    // which: 0, 1, 2 for the outer, middle and inner colour.
    void setLineColor(int which, TColor colour);
    void setBackColor(TColor colour);

    // What a box shows after the user typed `text`: the text when it is a number the
    // box keeps, otherwise the replacement.
    static std::string lineWidthText(std::string_view text);
    static std::string frameWidthText(std::string_view text);
    static std::string offsetText(std::string_view text);

    // --- The pending frame ------------------------------------------------------------
    // Loads the chosen texture, scales it to the preview and draws the shape mask over
    // the composed picture's size; a message when the file is missing or unreadable.
    void PrepareTexture() const;
    // Reads the chosen pattern's planes unless they are held already; a message when
    // the file is missing or not a 32-bit picture.
    void PreparePattern() const;
    const FastBitmap& PanelTextureBitmap() const { return m_textureBitmap; }
    const FastBitmap& PanelShapeMask() const { return m_shapeMask; }
    const FastBitmap& PanelPatternPicture() const { return m_patternPicture; }
    const FastBitmap& PanelPatternMask() const { return m_patternMask; }
    // The diamond the shape mask was last drawn with, as x, y pairs.
    const std::array<std::int32_t, 10>& diamondPoints() const { return m_diamond; }

    // --- LayerPanel -------------------------------------------------------------------
    // The frame as the panel stands: its planes, the pickers' files and indices, the
    // controls' values; the pending preview and the OK button both use it.
    std::unique_ptr<TLayer> makeLayer() const override;
    void loadLayer(const TLayer& layer) override;

    // The controls should show the values again (collections read, a layer loaded).
    std::function<void()> valuesReloaded;

private:
    void changed(const std::function<void(TFrameLayer&)>& change);
    void message(const char* text) const;
    void reloaded();

    EditorModel& m_editor;
    FrameCollections m_collections;
    bool m_collectionsRead = false;
    TFrameSettings m_values;
    int m_textureChoice = -1;
    int m_selectedPattern = -1;

    // Rebuilt by the preparations, which the const render path runs.
    mutable int m_loadedPattern = -1;
    mutable FastBitmap m_textureSource; // the texture file as read
    mutable FastBitmap m_textureBitmap; // scaled to the preview
    mutable FastBitmap m_shapeMask;
    mutable FastBitmap m_patternPicture;
    mutable FastBitmap m_patternMask;
    mutable std::array<std::int32_t, 10> m_diamond{};
};

} // namespace lumigraf::editor
