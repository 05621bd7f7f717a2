/*
 * Turns each edit in the text settings dialog into a stored value and, if a text layer is
 * selected, into the matching field of that layer. Changes to lines, font, size, row spacing,
 * shadow distance and vertical layout then go through refresh, so that the auto-resize figures can
 * follow; the other visible settings render directly. Numeric boxes keep their text, which is
 * parsed again when a layer is filled. fillLayer and loadLayer copy the whole set of typographic
 * values out to a layer and back in, without running any handler.
 */
#include "TextSettingsModel.h"

#include "PanelNumbers.h"
#include "layers/Rounding.h"

#include <algorithm>

namespace lumigraf::editor {

namespace {

// What a size or spacing box that cannot be read falls back to.
constexpr int kUnreadable = 35;

int readOr35(const std::string& text) {
    return parseInteger(text).value_or(kUnreadable);
}

} // namespace

TextSettingsModel::TextSettingsModel(EditorModel& editor, std::vector<std::string> fonts)
    : m_editor(editor), m_fonts(std::move(fonts)) {
    // The list has been moved into m_fonts by now, so `fonts` must not be read here.
    m_values.fontName = defaultFont(m_fonts);
    const auto found = std::find(m_fonts.begin(), m_fonts.end(), m_values.fontName);
    // A name missing from the list gets index 0. That happens only with an empty list, where
    // defaultFont still answers "Arial".
    m_values.fontIndex = found == m_fonts.end() ? 0 : static_cast<int>(found - m_fonts.begin());
}

std::string TextSettingsModel::defaultFont(const std::vector<std::string>& fonts) {
    // Names must match exactly, including case. The outer loop runs over the wanted names, so
    // Arial wins even if Liberation Sans stands earlier in the list.
    for (const char* wanted : {"Arial", "Liberation Sans"}) {
        if (std::find(fonts.begin(), fonts.end(), wanted) != fonts.end()) {
            return wanted;
        }
    }
    return fonts.empty() ? std::string("Arial") : fonts.front();
}

// The change runs before this returns, so callers may capture locals by reference. It reaches
// Settings only; FontName lies outside and is written by fontChosen itself.
void TextSettingsModel::changeLayer(const std::function<void(TTextSettings&)>& change) {
    if (TLayer* layer = m_editor.selectedLayerOf(lkText)) {
        change(static_cast<TTextLayer&>(*layer).Settings);
    }
}

void TextSettingsModel::render() {
    m_editor.RenderPreview();
}

void TextSettingsModel::refresh() {
    // TextPanelModel's constructor sets this to its own refreshAutoResize, which does the
    // rendering.
    if (autoResizeRefresh) {
        autoResizeRefresh();
    } else {
        render();
    }
}

void TextSettingsModel::textChanged(const std::vector<std::string>& lines) {
    m_values.lines = lines;
    // The panel's handler writes the layer and refreshes the auto-resize figures.
    if (textEdited) {
        textEdited(lines);
    } else {
        // Without the handler only the dialog's copy of the lines changes; no layer's Lines are
        // written here.
        refresh();
    }
}

void TextSettingsModel::fontChosen(int index) {
    // A choice reported while rendering is suspended changes neither value nor layer. The range
    // check also turns away -1 and, with an empty font list, every index.
    if (m_editor.RenderSuspended() || index < 0 || index >= static_cast<int>(m_fonts.size())) {
        return;
    }
    m_values.fontName = m_fonts[static_cast<std::size_t>(index)];
    m_values.fontIndex = index;
    if (TLayer* layer = m_editor.selectedLayerOf(lkText)) {
        auto& text = static_cast<TTextLayer&>(*layer);
        text.FontName = m_values.fontName;
        text.Settings.FontIndex = index;
    }
    refresh();
}

void TextSettingsModel::sizeChosen(const std::string& text) {
    m_values.sizeText = text;
    // Unreadable text falls back to 18 without a message, unlike the width and height boxes, which
    // report it and use 35.
    const int size = parseInteger(text).value_or(18);
    {
        // The flag keeps both box handlers from refreshing, so one choice causes a single refresh
        // after the block. Choosing "24" writes width 24 and height 48; with the ratio locked each
        // handler also sets the other box, to the same two numbers.
        const FlagGuard writing(m_sizeWriting);
        widthEdited(std::to_string(size));
        heightEdited(std::to_string(2 * size));
    }
    refresh();
}

void TextSettingsModel::widthEdited(const std::string& text) {
    m_values.widthText = text;
    if (!parseInteger(text)) {
        if (message) {
            message(kSizeMessage);
        }
        // The box text itself is replaced, so box, layer and a later fillLayer agree on 35.
        m_values.widthText = std::to_string(kUnreadable);
    }
    const int width = readOr35(m_values.widthText);
    if (m_values.lockRatio) {
        // The height is written directly instead of through heightEdited, which would set the
        // width in turn and refresh a second time. A width of 20 gives a height of 40.
        m_values.heightText = std::to_string(2 * width);
        changeLayer([width](TTextSettings& s) { s.FontHeight = 2 * width; });
    }
    changeLayer([width](TTextSettings& s) { s.FontWidth = width; });
    if (!m_sizeWriting) {
        refresh();
    }
}

void TextSettingsModel::heightEdited(const std::string& text) {
    m_values.heightText = text;
    if (!parseInteger(text)) {
        if (message) {
            message(kSizeMessage);
        }
        m_values.heightText = std::to_string(kUnreadable);
    }
    const int height = readOr35(m_values.heightText);
    if (m_values.lockRatio) {
        // Integer division drops the half: a height of 25 gives a width of 12, and the height
        // stays 25 rather than being corrected to 24.
        m_values.widthText = std::to_string(height / 2);
        changeLayer([height](TTextSettings& s) { s.FontWidth = height / 2; });
    }
    changeLayer([height](TTextSettings& s) { s.FontHeight = height; });
    if (!m_sizeWriting) {
        refresh();
    }
}

void TextSettingsModel::spacingEdited(const std::string& text) {
    m_values.spacingText = text;
    if (!parseInteger(text)) {
        if (message) {
            message(kSpacingMessage);
        }
        m_values.spacingText = std::to_string(kUnreadable);
    }
    // This is the distance between rows of one text, kept in LineSpacing; the gap between tiles is
    // the panel's TileSpacing.
    const int spacing = readOr35(m_values.spacingText);
    changeLayer([spacing](TTextSettings& s) { s.LineSpacing = spacing; });
    refresh();
}

void TextSettingsModel::distanceChanged(double value) {
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    m_values.shadowDistance = static_cast<int>(roundEven(value));
    const int distance = m_values.shadowDistance;
    changeLayer([distance](TTextSettings& s) { s.ShadowDistance = distance; });
    refresh();
}

void TextSettingsModel::softeningChanged(double value) {
    m_values.shadowSoftening = static_cast<int>(roundEven(value));
    const int softening = m_values.shadowSoftening;
    changeLayer([softening](TTextSettings& s) { s.ShadowSoftening = softening; });
    render();
}

void TextSettingsModel::setStyle(TextStyle style, bool on) {
    // Layers keep their switches as bytes of 1 or 0, while the dialog's values are bool.
    const std::uint8_t byte = on ? 1 : 0;
    // There is no default branch: a style added to the enum needs its own case, or pressing it
    // would render without changing anything.
    switch (style) {
    case TextStyle::Bold:
        m_values.bold = on;
        changeLayer([byte](TTextSettings& s) { s.Bold = byte; });
        break;
    case TextStyle::Italic:
        m_values.italic = on;
        changeLayer([byte](TTextSettings& s) { s.Italic = byte; });
        break;
    case TextStyle::Underline:
        m_values.underline = on;
        changeLayer([byte](TTextSettings& s) { s.Underline = byte; });
        break;
    }
    render();
}

void TextSettingsModel::setVertical(bool on) {
    m_values.vertical = on;
    changeLayer([on](TTextSettings& s) { s.Vertical = on ? 1 : 0; });
    refresh();
}

void TextSettingsModel::alignmentPressed(TextAlignment alignment) {
    // All three flags come from the one argument, so pressing a button sets exactly one and clears
    // the others.
    m_values.alignLeft = alignment == TextAlignment::Left;
    m_values.alignCenter = alignment == TextAlignment::Center;
    m_values.alignRight = alignment == TextAlignment::Right;
    const TextDialogValues& v = m_values;
    changeLayer([&v](TTextSettings& s) {
        s.AlignLeft = v.alignLeft ? 1 : 0;
        s.AlignCenter = v.alignCenter ? 1 : 0;
        s.AlignRight = v.alignRight ? 1 : 0;
    });
    render();
}

void TextSettingsModel::setShadow(bool on) {
    // Only the switch changes. Colour, distance and softening are kept, so turning the shadow on
    // again brings back the same look.
    m_values.shadow = on;
    changeLayer([on](TTextSettings& s) { s.Shadow = on ? 1 : 0; });
    render();
}

void TextSettingsModel::setBackground(bool on) {
    m_values.background = on;
    changeLayer([on](TTextSettings& s) { s.Background = on ? 1 : 0; });
    render();
}

void TextSettingsModel::textColourChosen(TColor colour) {
    m_values.textColor = colour;
    changeLayer([colour](TTextSettings& s) { s.TextColor = colour; });
    render();
}

void TextSettingsModel::shadowColourChosen(TColor colour) {
    m_values.shadowColor = colour;
    changeLayer([colour](TTextSettings& s) { s.ShadowColor = colour; });
    render();
}

void TextSettingsModel::backgroundColourChosen(TColor colour) {
    m_values.backgroundColor = colour;
    changeLayer([colour](TTextSettings& s) { s.BackgroundColor = colour; });
    render();
}

void TextSettingsModel::setLockRatio(bool on) {
    m_values.lockRatio = on;
    // Nothing is rendered because the sizes do not change yet; the ratio takes effect at the next
    // width or height edit.
    changeLayer([on](TTextSettings& s) { s.LockRatio = on ? 1 : 0; });
}

void TextSettingsModel::okPressed() {
    // The handlers have already applied every value, so nothing is left to copy here.
    render();
}

// Leaves Lines, opacity, angle, tiling and auto resize alone; TextPanelModel::makeLayer sets
// those. The list's sizeText is not used either: width and height come from their own boxes.
void TextSettingsModel::fillLayer(TTextLayer& layer) const {
    const TextDialogValues& v = m_values;
    TTextSettings& s = layer.Settings;
    layer.FontName = v.fontName;
    s.FontIndex = v.fontIndex;
    s.FontWidth = readOr35(v.widthText);
    s.FontHeight = readOr35(v.heightText);
    s.LineSpacing = readOr35(v.spacingText);
    s.TextColor = v.textColor;
    s.LockRatio = v.lockRatio ? 1 : 0;
    s.Bold = v.bold ? 1 : 0;
    s.Italic = v.italic ? 1 : 0;
    s.Underline = v.underline ? 1 : 0;
    s.Vertical = v.vertical ? 1 : 0;
    s.AlignLeft = v.alignLeft ? 1 : 0;
    s.AlignCenter = v.alignCenter ? 1 : 0;
    s.AlignRight = v.alignRight ? 1 : 0;
    s.Shadow = v.shadow ? 1 : 0;
    s.ShadowColor = v.shadowColor;
    s.ShadowDistance = v.shadowDistance;
    s.ShadowSoftening = v.shadowSoftening;
    s.Background = v.background ? 1 : 0;
    s.BackgroundColor = v.backgroundColor;
}

// Mirrors fillLayer, so a new setting has to be added to both, or it would be lost on the way to
// or from a layer. The lines are copied as well, while sizeText keeps its last choice.
void TextSettingsModel::loadLayer(const TTextLayer& layer) {
    const TTextSettings& s = layer.Settings;
    TextDialogValues& v = m_values;
    v.lines = layer.Lines;
    v.fontName = layer.FontName;
    v.fontIndex = s.FontIndex;
    v.widthText = std::to_string(s.FontWidth);
    v.heightText = std::to_string(s.FontHeight);
    v.spacingText = std::to_string(s.LineSpacing);
    v.textColor = s.TextColor;
    v.lockRatio = s.LockRatio != 0;
    v.bold = s.Bold != 0;
    v.italic = s.Italic != 0;
    v.underline = s.Underline != 0;
    v.vertical = s.Vertical != 0;
    v.alignLeft = s.AlignLeft != 0;
    v.alignCenter = s.AlignCenter != 0;
    v.alignRight = s.AlignRight != 0;
    v.shadow = s.Shadow != 0;
    v.shadowColor = s.ShadowColor;
    v.shadowDistance = s.ShadowDistance;
    v.shadowSoftening = s.ShadowSoftening;
    v.background = s.Background != 0;
    v.backgroundColor = s.BackgroundColor;
}

} // namespace lumigraf::editor
