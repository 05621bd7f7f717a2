/*
 * Holds the text panel's values and carries changes on to the pending text and the selected text
 * layer. Handlers store the clamped or corrected input in a member first, because makeLayer builds
 * the pending layer from the members; the selected layer then gets the same value, directly or
 * through the editor. The words themselves are shared with the settings dialog, whose edits arrive
 * in memoChanged through the textEdited callback. A text edit ends in refreshAutoResize, which
 * takes new auto-resize figures before the final render. loadLayer runs the other way, from a
 * layer into the members and the dialog.
 */
#include "TextPanelModel.h"

#include "PanelNumbers.h"
#include "layers/Rounding.h"

#include <algorithm>
#include <cmath>

namespace lumigraf::editor {

namespace {

// A position box typed as this counts as not a number.
constexpr double kNotANumber = -10000;
constexpr const char* kRetypedPosition = "90";

// Opacity 0..255 and the percent its box shows, both ways rounded half to even:
// 50 % is 127.5, so 128; 128 is 50.2 %, so 50.
int percentOfAlpha(int alpha) {
    return static_cast<int>(roundEven(alpha * 100.0 / 255.0));
}
int alphaOfPercent(int percent) {
    return static_cast<int>(roundEven(percent * 255.0 / 100.0));
}

// The box's text while it still reads as the centre, else the centre in percent.
std::string boxText(const std::string& typed, double centre) {
    // The typed text is checked against the centre at each call: "25" stays while the centre is
    // 0.25, but once the centre moves to 0.5 the box shows 50. The tolerance absorbs rounding from
    // the division by 100.
    const std::optional<double> number = parseDecimal(typed);
    if (number && std::abs(*number / 100.0 - centre) < 1e-9) {
        return typed;
    }
    return decimalText(centre * 100.0);
}

// Lines that are all empty count as no text; a line holding only spaces still counts as text.
bool hasText(const std::vector<std::string>& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const auto& line) { return !line.empty(); });
}

} // namespace

TextPanelModel::TextPanelModel(EditorModel& editor, TextSettingsModel& dialog)
    : m_editor(editor), m_dialog(dialog) {
    // Both callbacks capture this, so the dialog must not call them once the panel is destroyed.
    m_dialog.autoResizeRefresh = [this] { refreshAutoResize(); };
    m_dialog.textEdited = [this](const std::vector<std::string>& lines) { memoChanged(lines); };
    m_dialog.showLines(m_lines);
}

std::string TextPanelModel::xText() const {
    return boxText(m_xText, m_editor.TextPanelCenter().x);
}

std::string TextPanelModel::yText() const {
    return boxText(m_yText, m_editor.TextPanelCenter().y);
}

// Does nothing unless a text layer is selected. The cast relies on selectedLayerOf(lkText)
// returning text layers only.
void TextPanelModel::changeLayer(const std::function<void(TTextSettings&)>& change) {
    if (TLayer* layer = m_editor.selectedLayerOf(lkText)) {
        change(static_cast<TTextLayer&>(*layer).Settings);
    }
}

void TextPanelModel::memoChanged(const std::vector<std::string>& lines) {
    m_lines = lines;
    if (TLayer* layer = m_editor.selectedLayerOf(lkText)) {
        // Lines lies outside Settings, so changeLayer cannot reach it. It must be written before
        // refreshAutoResize, which may measure this very layer.
        static_cast<TTextLayer&>(*layer).Lines = lines;
    }
    // showLines only stores the lines and calls no handler, so an edit that came from the dialog
    // does not loop back here.
    m_dialog.showLines(lines);
    refreshAutoResize();
}

void TextPanelModel::alphaBarChanged(int alpha) {
    m_alpha = std::clamp(alpha, 0, 255);
    {
        // While this flag is held alphaBoxChanged returns at once, so a box that echoes the new
        // percent cannot write a rounded alpha over the bar's.
        const FlagGuard updating = m_editor.updateControls();
        m_percent = percentOfAlpha(m_alpha);
    }
    const int value = m_alpha;
    m_editor.panelValueChanged(
        lkText, [value](TLayer& layer) { static_cast<TTextLayer&>(layer).Settings.Alpha = value; });
}

void TextPanelModel::alphaBoxChanged(int percent) {
    if (m_editor.UpdatingControls()) {
        return;
    }
    m_percent = std::clamp(percent, 0, 100);
    // The bar handler computes m_percent again and gets the same number: 50 becomes alpha 128,
    // which is 50.2 and rounds back to 50. Rounding to a whole alpha shifts the percent by at most
    // 0.2.
    alphaBarChanged(alphaOfPercent(m_percent));
}

void TextPanelModel::rotationChanged(int degrees) {
    // Clamped rather than wrapped: 370 becomes 360, not 10.
    m_rotation = std::clamp(degrees, 0, 360);
    const int value = m_rotation;
    m_editor.panelValueChanged(
        lkText, [value](TLayer& layer) { static_cast<TTextLayer&>(layer).Settings.Angle = value; });
}

void TextPanelModel::spacingChanged(int spacing) {
    m_spacing = std::clamp(spacing, 0, 500);
    const int value = m_spacing;
    m_editor.panelValueChanged(lkText, [value](TLayer& layer) {
        static_cast<TTextLayer&>(layer).Settings.TileSpacing = value;
    });
}

void TextPanelModel::tilingChosen(int item) {
    m_tiling = item == kTileItem;
    {
        // Tiles start from the farthest corner a box accepts; a single block from the
        // top-left corner.
        const FlagGuard suspended = m_editor.suspendRender();
        const std::string corner = m_tiling ? "-50" : "0";
        xEdited(corner);
        yEdited(corner);
    }
    const std::uint8_t tile = m_tiling ? 1 : 0;
    changeLayer([tile](TTextSettings& s) { s.Tile = tile; });
    m_editor.RenderPreview();
}

void TextPanelModel::xEdited(const std::string& text) {
    positionEdited(m_xText, text, true);
}

void TextPanelModel::yEdited(const std::string& text) {
    positionEdited(m_yText, text, false);
}

// `text` is m_xText or m_yText and ends up holding what the box should show, which differs from
// `typed` when the input was unreadable or out of range.
void TextPanelModel::positionEdited(std::string& text, const std::string& typed, bool horizontal) {
    text = typed;
    std::optional<double> number = parseDecimal(typed);
    if (!number || *number == kNotANumber) {
        if (message) {
            message(kPositionMessage);
        }
        // The replacement goes through the same parsing as typed input, so the centre becomes 0.9
        // and box and centre agree.
        text = kRetypedPosition;
        number = parseDecimal(text);
    }
    double value = *number / 100.0;
    if (value < EditorModel::kTextCentreMin) {
        value = EditorModel::kTextCentreMin;
        text = "-50";
    } else if (value > EditorModel::kTextCentreMax) {
        value = EditorModel::kTextCentreMax;
        text = "150";
    }
    // The current centre is read first so that the other axis keeps its value.
    Centre centre = m_editor.TextPanelCenter();
    (horizontal ? centre.x : centre.y) = value;
    m_editor.setPanelCenter(lkText, centre);
}

void TextPanelModel::anchorPressed(TAnchor anchor, MouseButton button) {
    if (button != MouseButton::Right) {
        m_editor.chooseAnchor(lkText, anchor);
    }
}

void TextPanelModel::autoResizeClicked(bool checked) {
    m_autoResize = checked;
    // While rendering is suspended only the tick is stored; the figures and the selected layer
    // stay as they are. refreshAutoResize and loadLayer depend on this.
    if (m_editor.RenderSuspended()) {
        return;
    }
    if (checked) {
        // The size the text was last drawn at, in the picture being edited.
        const BitmapSize size = m_editor.LastTextSize();
        const int pictureWidth = m_editor.SourcePicture().width();
        // Guards both divisions. Without a picture or a drawn text the earlier figures stay, and
        // the layer still gets its AutoResize flag below.
        if (pictureWidth > 0 && size.width > 0) {
            // The cast comes before the division to avoid integer division: a text of 400 by 100
            // on a picture 2000 wide gives a width ratio of 0.2 and an aspect of 0.25.
            m_TextAutoWidthRatio = double(size.width) / pictureWidth;
            m_TextAutoAspect = double(size.height) / size.width;
            const double ratio = m_TextAutoWidthRatio;
            const double heightShare = m_TextAutoAspect;
            changeLayer([ratio, heightShare](TTextSettings& s) {
                s.AutoWidthRatio = ratio;
                s.AutoAspect = heightShare;
            });
        }
    }
    const std::uint8_t on = checked ? 1 : 0;
    changeLayer([on](TTextSettings& s) { s.AutoResize = on; });
    m_editor.RenderPreview();
}

void TextPanelModel::barReleased(MouseButton button) {
    if (button != MouseButton::Right) {
        m_editor.RenderPreview();
    }
}

void TextPanelModel::refreshAutoResize() {
    if (!m_autoResize) {
        m_editor.RenderPreview();
        return;
    }
    // The text's own size gives the new reference. Measured rather than drawn: the
    // picture drawn at that size would be replaced at once.
    if (const TTextLayer* text = measuredText()) {
        const BitmapSize own = m_editor.measureText(*text);
        if (own.width > 0 && own.height > 0) {
            // Under this guard unticking changes only m_autoResize, which also makes the check
            // after this block skip its render.
            const FlagGuard suspended = m_editor.suspendRender();
            autoResizeClicked(false);
        }
    }
    if (m_autoResize) {
        autoResizeClicked(false); // measured nothing: drawn once at its own size
    }
    // The box is unticked on either path by now; ticking it takes the figures anew and renders
    // with them.
    autoResizeClicked(true);
}

// The text whose size the render would report: the selected text layer, else the
// pending text while the stack has none, else the last text layer drawn.
const TTextLayer* TextPanelModel::measuredText() {
    if (TLayer* selected = m_editor.selectedLayerOf(lkText)) {
        return static_cast<const TTextLayer*>(selected);
    }
    const LayerStack& stack = m_editor.layerStack();
    bool textLayers = false;
    // Searched from the back, so the last enabled text layer wins. Disabled ones are only noted,
    // because the pending text no longer counts once the stack holds any text layer.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if ((*it)->Kind == lkText) {
            if ((*it)->Enabled) {
                return static_cast<const TTextLayer*>(it->get());
            }
            textLayers = true;
        }
    }
    if (textLayers || !m_editor.PanelActive()[lkText]) {
        return nullptr; // no text is drawn
    }
    // Kept in a member so that the returned pointer outlives this call; the next pending
    // measurement replaces it.
    m_measuring = makeLayer();
    return m_measuring ? static_cast<const TTextLayer*>(m_measuring.get()) : nullptr;
}

std::unique_ptr<TLayer> TextPanelModel::makeLayer() const {
    if (!hasText(m_lines)) {
        return nullptr;
    }
    auto layer = std::make_unique<TTextLayer>();
    layer->Lines = m_lines;
    // The dialog fills font, size, style and colours, and the panel's own fields follow. The two
    // sets do not overlap.
    m_dialog.fillLayer(*layer);
    TTextSettings& s = layer->Settings;
    s.Alpha = m_alpha;
    s.Angle = m_rotation;
    s.Tile = m_tiling ? 1 : 0;
    s.TileSpacing = m_spacing;
    // Until a first render gave the figures, the text keeps its own size.
    s.AutoResize = m_autoResize && m_TextAutoWidthRatio > 0 ? 1 : 0;
    s.AutoWidthRatio = m_TextAutoWidthRatio;
    s.AutoAspect = m_TextAutoAspect;
    return layer;
}

bool TextPanelModel::editorOpened() {
    // A ratio other than 0 means the figures were already taken. Otherwise refreshAutoResize takes
    // them and does its own rendering, which the false result reports.
    if (!m_autoResize || m_TextAutoWidthRatio != 0) {
        return true;
    }
    refreshAutoResize();
    return false;
}

void TextPanelModel::loadLayer(const TLayer& layer) {
    if (layer.Kind != lkText) {
        return;
    }
    const auto& text = static_cast<const TTextLayer&>(layer);
    const TTextSettings& s = text.Settings;
    m_lines = text.Lines;
    m_alpha = std::clamp<int>(s.Alpha, 0, 255);
    m_percent = percentOfAlpha(m_alpha);
    m_rotation = std::clamp<int>(s.Angle, 0, 360);
    m_tiling = s.Tile != 0;
    m_spacing = std::clamp<int>(s.TileSpacing, 0, 500);
    m_xText = decimalText(s.CenterX * 100.0);
    m_yText = decimalText(s.CenterY * 100.0);
    {
        // Suspended so that autoResizeClicked merely stores the tick instead of taking new figures
        // and writing them into the selected layer.
        const FlagGuard suspended = m_editor.suspendRender();
        m_editor.setPanelCenter(lkText, {s.CenterX, s.CenterY});
        autoResizeClicked(s.AutoResize != 0);
    }
    // This also hands over the lines, so showLines is not needed here.
    m_dialog.loadLayer(text);
}

} // namespace lumigraf::editor
