/*
 * Keeps the state of the frame panel and turns it into frame layers. A setter stores its value,
 * limited where it has a range, in m_values or in one of the two picker indices, and then passes
 * the same change to the editor through changed. In the other direction loadLayer takes a layer's
 * settings into the panel and calls reloaded so that the view shows them. makeLayer builds a new
 * layer from the current state, running PrepareTexture and PreparePattern first for the elements
 * that are switched on. Those two keep their results in mutable members, which lets the const
 * makeLayer refresh them.
 */
#include "FramePanelModel.h"

#include "PanelNumbers.h"
#include "editor/EditorModel.h"
#include "layers/FrameDrawing.h"
#include "platform/Error.h"
#include "platform/ImageIO.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

namespace lumigraf::editor {

namespace {

bool fileExists(const std::string& path) {
    std::error_code error;
    // The error_code overload makes an unreachable path count as missing instead of throwing.
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

std::string pathAt(const std::vector<CollectionEntry>& entries, int index) {
    // An index of -1 means nothing is chosen and gives an empty path, which fileExists then
    // reports as missing.
    if (index < 0 || index >= static_cast<int>(entries.size())) {
        return {};
    }
    return entries[static_cast<std::size_t>(index)].path;
}

} // namespace

FramePanelModel::FramePanelModel(EditorModel& editor) : m_editor(editor) {}

void FramePanelModel::loadCollections(const std::string& patternFolder,
                                      const std::string& textureFolder,
                                      imagelist::ProgressSink& progress) {
    m_collections.load(patternFolder, textureFolder, progress);
    // Must be set before the checks below, because textureAvailable and patternAvailable answer
    // true until it is.
    m_collectionsRead = true;
    if (!textureAvailable()) {
        m_values.Texture = 0;
        m_values.OuterLine = 1;
    } else if (m_textureChoice < 0 && FrameCollections::shownCount(m_collections.textures()) > 0) {
        m_textureChoice = 0;
    }
    if (!patternAvailable()) {
        m_values.Pattern = 0;
        m_values.OuterLine = 1;
    } else if (m_selectedPattern < 0 &&
               FrameCollections::shownCount(m_collections.patterns()) > 0) {
        m_selectedPattern = 0;
    }
    reloaded();
}

std::string FramePanelModel::texturePath() const {
    return pathAt(m_collections.textures(), m_textureChoice);
}

std::string FramePanelModel::patternPath() const {
    return pathAt(m_collections.patterns(), m_selectedPattern);
}

void FramePanelModel::changed(const std::function<void(TFrameLayer&)>& change) {
    // The cast relies on the editor running the callback for lkFrame layers only. The callback
    // holds change by reference, and the setters' lambdas often refer to their own locals, so it
    // must run before this call returns and not be stored.
    m_editor.panelValueChanged(
        lkFrame, [&change](TLayer& layer) { change(static_cast<TFrameLayer&>(layer)); });
}

void FramePanelModel::message(const char* text) const {
    // Calling an empty std::function throws std::bad_function_call, so a panel without a window
    // attached simply stays quiet.
    if (showMessage) {
        showMessage(text);
    }
}

void FramePanelModel::reloaded() {
    if (valuesReloaded) {
        valuesReloaded();
    }
}

namespace {

int indexOfPath(const std::vector<CollectionEntry>& entries, const std::string& path) {
    // Only entries with a thumbnail are searched, so a file left unread by Cancel is not found.
    // The comparison is by exact text: another spelling of the same path gives -1.
    const int shown = FrameCollections::shownCount(entries);
    for (int i = 0; i < shown; ++i) {
        if (entries[static_cast<std::size_t>(i)].path == path) {
            return i;
        }
    }
    return -1;
}

} // namespace

bool FramePanelModel::showTextureFile(const std::string& path) {
    const int index = indexOfPath(m_collections.textures(), path);
    if (index < 0) {
        return false;
    }
    // Only the picker moves: the Texture switch in m_values keeps its state, and no layer is told.
    m_textureChoice = index;
    reloaded();
    return true;
}

bool FramePanelModel::showPatternFile(const std::string& path) {
    const int index = indexOfPath(m_collections.patterns(), path);
    if (index < 0) {
        return false;
    }
    m_selectedPattern = index;
    reloaded();
    return true;
}

void FramePanelModel::setTextureOn(bool on) {
    m_values.Texture = on ? 1 : 0;
    // The file and index go along with the switch, because the selected layer may still carry
    // another texture than the one the picker shows.
    const std::string path = texturePath();
    const int index = m_textureChoice;
    changed([&](TFrameLayer& layer) {
        layer.Settings.Texture = on ? 1 : 0;
        layer.TextureFile = path;
        layer.Settings.TextureIndex = index;
        // Comes last, after the switch, file name and index have been written, so that the layer
        // loads with the new values in place.
        layer.LoadTexture();
    });
}

void FramePanelModel::setPatternOn(bool on) {
    m_values.Pattern = on ? 1 : 0;
    const std::string path = patternPath();
    const int index = m_selectedPattern;
    changed([&](TFrameLayer& layer) {
        layer.Settings.Pattern = on ? 1 : 0;
        layer.PatternFile = path;
        layer.Settings.PatternIndex = index;
        // PatternIndex and RequestedPattern are set to the same index wherever the panel writes
        // them, here as in choosePattern and makeLayer.
        layer.Settings.RequestedPattern = index;
        layer.LoadPattern();
    });
}

void FramePanelModel::setOuterLineOn(bool on) {
    m_values.OuterLine = on ? 1 : 0;
    changed([&](TFrameLayer& layer) { layer.Settings.OuterLine = on ? 1 : 0; });
}

void FramePanelModel::chooseTexture(int index) {
    // The bound is the number of shown entries, not the size of the list, so an entry without a
    // thumbnail cannot be chosen.
    if (index < 0 || index >= FrameCollections::shownCount(m_collections.textures())) {
        return;
    }
    m_textureChoice = index;
    const std::string path = texturePath();
    changed([&](TFrameLayer& layer) {
        layer.TextureFile = path;
        layer.Settings.TextureIndex = index;
        layer.LoadTexture();
    });
}

void FramePanelModel::choosePattern(int index) {
    if (index < 0 || index >= FrameCollections::shownCount(m_collections.patterns())) {
        return;
    }
    // m_loadedPattern is left alone; its difference from the new selection is what makes
    // PreparePattern read the file next time.
    m_selectedPattern = index;
    const std::string path = patternPath();
    changed([&](TFrameLayer& layer) {
        layer.PatternFile = path;
        layer.Settings.PatternIndex = index;
        layer.Settings.RequestedPattern = index;
        layer.LoadPattern();
    });
}

void FramePanelModel::setShape(int shape) {
    // The limited value, not the argument, goes to the layer, so panel and layer agree: a shape of
    // 5 is stored as 2 in both. The numeric setters below work the same way.
    m_values.Shape = std::clamp(shape, 0, 2);
    changed([v = m_values.Shape](TFrameLayer& layer) { layer.Settings.Shape = v; });
}

void FramePanelModel::setFrameSize(int size) {
    m_values.FrameSize = std::clamp(size, 0, kFrameSizeMax);
    changed([v = m_values.FrameSize](TFrameLayer& layer) { layer.Settings.FrameSize = v; });
}

void FramePanelModel::setInnerLine(bool on) {
    m_values.InnerLine = on ? 1 : 0;
    changed([v = m_values.InnerLine](TFrameLayer& layer) { layer.Settings.InnerLine = v; });
}

void FramePanelModel::setInnerLineWidth(int width) {
    m_values.InnerLineWidth = std::clamp(width, kInnerWidthMin, kInnerWidthMax);
    changed(
        [v = m_values.InnerLineWidth](TFrameLayer& layer) { layer.Settings.InnerLineWidth = v; });
}

void FramePanelModel::setInnerLineColor(TColor colour) {
    m_values.InnerLineColor = colour;
    changed([colour](TFrameLayer& layer) { layer.Settings.InnerLineColor = colour; });
}

void FramePanelModel::setTextureAlpha(int alpha) {
    m_values.TextureAlpha = std::clamp(alpha, 0, 255);
    changed([v = m_values.TextureAlpha](TFrameLayer& layer) { layer.Settings.TextureAlpha = v; });
}

// The product is taken in extended precision, where 2.55 lies a hair above itself:
// 10 % gives 26 and 50 % gives 128, where doubles would give 26 and 127.
void FramePanelModel::setTextureAlphaPercent(int percent) {
    setTextureAlpha(static_cast<int>(std::llrint(std::clamp(percent, 0, 100) * 2.55L)));
}

int FramePanelModel::textureAlphaPercent() const {
    // Every whole percent survives the trip to alpha and back: 50 becomes 128, and 128 / 2.55 is
    // about 50.2, so 50 again. The reverse does not hold: alpha 127 shows as 50, and entering 50
    // gives 128.
    return static_cast<int>(std::llrint(m_values.TextureAlpha / 2.55L));
}

void FramePanelModel::setPatternOffsetX(int offset) {
    m_values.PatternOffsetX = std::clamp(offset, -kOffsetLimit, kOffsetLimit);
    changed(
        [v = m_values.PatternOffsetX](TFrameLayer& layer) { layer.Settings.PatternOffsetX = v; });
}

void FramePanelModel::setPatternOffsetY(int offset) {
    m_values.PatternOffsetY = std::clamp(offset, -kOffsetLimit, kOffsetLimit);
    changed(
        [v = m_values.PatternOffsetY](TFrameLayer& layer) { layer.Settings.PatternOffsetY = v; });
}

void FramePanelModel::setPatternBackColor(TColor colour) {
    m_values.PatternBackColor = colour;
    changed([colour](TFrameLayer& layer) { layer.Settings.PatternBackColor = colour; });
}

void FramePanelModel::setPatternOpacity(int percent) {
    // Kept as a percentage, unlike TextureAlpha, which is stored on a scale of 0 to 255.
    m_values.PatternOpacity = std::clamp(percent, 0, 100);
    changed(
        [v = m_values.PatternOpacity](TFrameLayer& layer) { layer.Settings.PatternOpacity = v; });
}

void FramePanelModel::setHighQuality(bool high) {
    // Two flags hold one choice, so both are written together and exactly one of them is 1.
    m_values.HighQuality = high ? 1 : 0;
    m_values.LowQuality = high ? 0 : 1;
    changed([high](TFrameLayer& layer) {
        layer.Settings.HighQuality = high ? 1 : 0;
        layer.Settings.LowQuality = high ? 0 : 1;
    });
}

void FramePanelModel::setLineWidth(int width) {
    m_values.LineWidth = std::clamp(width, kLineWidthMin, kLineWidthMax);
    changed([v = m_values.LineWidth](TFrameLayer& layer) { layer.Settings.LineWidth = v; });
}

void FramePanelModel::setFrameWidth(int width) {
    m_values.FrameWidth = std::clamp(width, 0, kFrameWidthMax);
    changed([v = m_values.FrameWidth](TFrameLayer& layer) { layer.Settings.FrameWidth = v; });
}

void FramePanelModel::setLineColor(int which, TColor colour) {
    // A pointer to member picks the field once, so the panel's record and the layer's are sure to
    // change the same colour. Any value other than 0 or 1 selects LineColor3.
    TColor TFrameSettings::*field = which == 0   ? &TFrameSettings::LineColor1
                                    : which == 1 ? &TFrameSettings::LineColor2
                                                 : &TFrameSettings::LineColor3;
    m_values.*field = colour;
    changed([field, colour](TFrameLayer& layer) { layer.Settings.*field = colour; });
}

void FramePanelModel::setBackColor(TColor colour) {
    m_values.BackColor = colour;
    changed([colour](TFrameLayer& layer) { layer.Settings.BackColor = colour; });
}

std::string FramePanelModel::lineWidthText(std::string_view text) {
    // Only the form of the text is checked here, not its range: "5000" is returned as typed, while
    // setLineWidth limits the value to 1000.
    return parseInteger(text) ? std::string(text) : "8";
}

std::string FramePanelModel::frameWidthText(std::string_view text) {
    const std::optional<int> value = parseInteger(text);
    return value && *value != -1000 ? std::string(text) : "0";
}

std::string FramePanelModel::offsetText(std::string_view text) {
    const std::optional<int> value = parseInteger(text);
    return value && *value != -kOffsetLimit ? std::string(text) : "0";
}

void FramePanelModel::PrepareTexture() const {
    const std::string path = texturePath();
    // With nothing chosen the file check and the reading are skipped, but the shape mask and
    // diamond are still built. A missing file returns early and leaves the results of the previous
    // run in place.
    if (m_textureChoice >= 0 && !fileExists(path)) {
        message(kTextureMissing);
        return;
    }
    try {
        if (m_textureChoice >= 0) {
            m_textureSource = loadPicture(path).color;
        }
        const double scaleX = m_editor.PreviewScaleX();
        const double scaleY = m_editor.PreviewScaleY();
        // Scaling starts from the full-size source rather than the last scaled bitmap, so repeated
        // previews do not add up losses. An empty source is passed through unscaled.
        m_textureBitmap = (scaleX != 1 || scaleY != 1) && !m_textureSource.empty()
                              ? frame::scaledTexture(m_textureSource, scaleX, scaleY)
                              : m_textureSource;
        const BitmapSize size = m_editor.ResultBitmap();
        // The vertical inset follows the horizontal scale too.
        const long long inset = frame::shapeInset(m_values, scaleX);
        m_shapeMask = frame::shapeMask(size.width, size.height, m_values.Shape, inset);
        m_diamond = frame::diamondPoints(size.width, size.height, inset);
    } catch (const Error&) {
        message(kTextureUnreadable);
    } catch (const std::bad_alloc&) {
        message(kTextureUnreadable);
    }
}

void FramePanelModel::PreparePattern() const {
    // The index serves as the cache key: the planes are read again only when the selection
    // changes. Before any choice both are -1, so the method returns without a message.
    if (m_selectedPattern == m_loadedPattern) {
        return;
    }
    const std::string path = patternPath();
    if (!fileExists(path)) {
        message(kPatternMissing);
        return;
    }
    try {
        // A temporary frame layer does the reading, so the panel gets its picture and mask from
        // the layer's own loading code.
        TFrameLayer reader;
        reader.PatternFile = path;
        reader.Settings.Pattern = 1; // so that a picture without alpha is refused aloud
        reader.Settings.RequestedPattern = m_selectedPattern;
        reader.Settings.LoadedPattern = m_loadedPattern;
        reader.LoadPatternChecked();
        m_patternPicture = reader.resources()->patternPicture;
        m_patternMask = reader.resources()->patternMask;
        // Set last, once both planes are held. If the reading throws, the old index stays, so the
        // next call tries the file again and repeats the message.
        m_loadedPattern = m_selectedPattern;
    } catch (const Error&) {
        message(kPatternUnreadable);
    } catch (const std::bad_alloc&) {
        message(kPatternUnreadable);
    }
}

std::unique_ptr<TLayer> FramePanelModel::makeLayer() const {
    auto layer = std::make_unique<TFrameLayer>();
    // A reference into the layer, so the assignments below change the layer itself.
    TFrameSettings& settings = layer->Settings;
    settings = m_values;
    // The pickers do not write their indices into m_values, which may still hold those of the last
    // loaded layer; they have to be replaced after the copy.
    settings.TextureIndex = m_textureChoice;
    settings.PatternIndex = m_selectedPattern;
    settings.RequestedPattern = m_selectedPattern;
    layer->TextureFile = texturePath();
    layer->PatternFile = patternPath();
    if (m_values.Texture) {
        // Runs before the copy below, because it computes the diamond points that go into the
        // settings.
        PrepareTexture();
        std::copy(m_diamond.begin(), m_diamond.end(), settings.DiamondPoints);
        // The texture the panel read is the one the layer would read; a file gone
        // since switches the layer's texture off, as the layer does by itself.
        if (fileExists(layer->TextureFile) && !m_textureSource.empty()) {
            // The layer receives the full-size source; the copy scaled to the preview stays with
            // the panel.
            layer->setTexture(m_textureSource);
        } else {
            layer->LoadTexture();
        }
    }
    if (m_values.Pattern) {
        PreparePattern();
    }
    // Planes held from an earlier preparation are handed over even while the pattern is switched
    // off.
    if (!m_patternPicture.empty()) {
        layer->setPatternPlanes(m_patternPicture, m_patternMask);
    }
    // Copied only now because PreparePattern may have changed it; the planes and this index must
    // describe the same pattern when LoadPattern runs.
    settings.LoadedPattern = m_loadedPattern;
    if (m_values.Pattern) {
        layer->LoadPattern();
    }
    return layer;
}

void FramePanelModel::loadLayer(const TLayer& layer) {
    // The kind is checked first because the static_cast below does no checking of its own.
    if (layer.Kind != lkFrame) {
        return;
    }
    const auto& frameLayer = static_cast<const TFrameLayer&>(layer);
    const TFrameSettings& stored = frameLayer.Settings;
    m_values = stored;
    // A stored index is accepted only if the picker shows such an entry; otherwise the present
    // choice stays. With 8 textures shown, a stored 12 or -1 leaves the picker where it was. A
    // selection therefore never falls back to -1 once made.
    const auto chosen = [](int index, const std::vector<CollectionEntry>& entries, int current) {
        return index >= 0 && index < FrameCollections::shownCount(entries) ? index : current;
    };
    m_textureChoice = chosen(stored.TextureIndex, m_collections.textures(), m_textureChoice);
    m_selectedPattern = chosen(stored.PatternIndex, m_collections.patterns(), m_selectedPattern);
    // Only the view is notified; going through changed would write the values just read back into
    // a layer.
    reloaded();
}

} // namespace lumigraf::editor
