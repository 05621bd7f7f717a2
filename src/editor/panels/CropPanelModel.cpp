/*
 * Holds the four edges of a crop rectangle twice, as percentages and as pixel texts, and corrects
 * them as the user types or the canvas writes. An edit is checked, ordered against its opposite
 * edge, passed to the crop layer's settings through store() and announced with notify(). Pixel
 * edits also refresh the size text and, under a locked proportion, move a partner edge.
 * m_pixelText holds the current texts and m_lastPixel the last accepted ones, which serve as a
 * fallback and as the source for a new layer.
 */
#include "CropPanelModel.h"

#include "PanelNumbers.h"
#include "editor/EditorModel.h"
#include "layers/Rounding.h"

#include <algorithm>
#include <cmath>

namespace lumigraf::editor {

namespace {

constexpr int kPixelBoxMaximum = 10000;
constexpr double kSmallestPercent = 0.0001;

bool leading(CropPanelModel::Edge edge) {
    return edge == CropPanelModel::Left || edge == CropPanelModel::Top;
}

// A text that is no number reads as -1 here; boxInteger() below turns the same text into 0 for the
// layer's settings.
long long valueOf(const std::string& text) {
    return parseWholeNumber(text).value_or(-1);
}

// The array order must match the values of Edge, which also index m_percent and m_pixelText.
void setPixelField(TCropSettings& s, CropPanelModel::Edge edge, std::int32_t value) {
    std::array<std::int32_t*, 4> fields{&s.LeftPixel, &s.TopPixel, &s.RightPixel, &s.BottomPixel};
    *fields[edge] = value;
}

void setPercentField(TCropSettings& s, CropPanelModel::Edge edge, double value) {
    std::array<double*, 4> fields{&s.LeftPercent, &s.TopPercent, &s.RightPercent, &s.BottomPercent};
    *fields[edge] = value;
}

std::int32_t boxInteger(const std::string& text) {
    return static_cast<std::int32_t>(
        std::clamp<long long>(parseWholeNumber(text).value_or(0), INT32_MIN, INT32_MAX));
}

} // namespace

CropPanelModel::CropPanelModel(EditorModel& editor) : m_editor(editor) {}

CropPanelModel::FullSize CropPanelModel::fullSize() const {
    const BitmapSize result = m_editor.ResultBitmap();
    return {result.width / m_editor.PreviewScaleX(), result.height / m_editor.PreviewScaleY()};
}

int CropPanelModel::pixelMaximum(Edge edge) const {
    const FullSize full = fullSize();
    const double size = edge == Right ? full.width : edge == Bottom ? full.height : 0;
    // Without a picture the box keeps its own maximum.
    return size > 0 ? static_cast<int>(roundEven(size)) : kPixelBoxMaximum;
}

void CropPanelModel::setPixelMode(bool pixel) {
    m_pixelMode = pixel;
    store([pixel](TCropSettings& s) {
        s.PixelMode = pixel ? 1 : 0;
        s.PercentMode = pixel ? 0 : 1;
    });
    notify();
}

// A text that is no number, or exactly -1, gives a message and falls back to 1 for left and top or
// 100 for right and bottom. The value is then held against the opposite edge: with right at 90, a
// left of 95 becomes 90.
std::vector<std::string> CropPanelModel::setPercentText(Edge edge, const std::string& text) {
    std::vector<std::string> messages;
    std::optional<double> read = parseDecimal(text);
    if (!read || *read == -1) {
        messages.emplace_back(kOnlyDigits);
        read = leading(edge) ? 1.0 : 100.0;
    }
    double value = *read;
    if (!leading(edge)) {
        value = std::min(value, 100.0);
    }
    switch (edge) {
    case Left:
        value = value > m_percent[Right] ? m_percent[Right] : value;
        break;
    case Top:
        value = value > m_percent[Bottom] ? m_percent[Bottom] : value;
        break;
    case Right:
        value = value < m_percent[Left] ? m_percent[Left] : value;
        break;
    case Bottom:
        value = value < m_percent[Top] ? m_percent[Top] : value;
        break;
    }
    // An edge at 0 would make an empty cut of the picture's first row or column.
    if (leading(edge) && value <= 0) {
        value = kSmallestPercent;
    }
    m_percent[edge] = value;
    store([edge, value](TCropSettings& s) { setPercentField(s, edge, value); });
    notify();
    return messages;
}

// Corrects one text on its own, before setPixelText() orders it against its opposite. For left and
// top, -1 or no number gives a message, while other negative numbers are replaced silently; left
// falls back to its last accepted text, top to 0. Right and bottom are capped, so 1200 in a
// picture 1000 wide becomes 1000.
std::string CropPanelModel::checkedPixel(Edge edge, const std::string& text,
                                         std::vector<std::string>& messages) {
    const std::optional<long long> read = parseWholeNumber(text);
    if (edge == Left || edge == Top) {
        const std::string fallback = edge == Left ? m_lastPixel[Left] : std::string("0");
        if (!read || *read == -1) {
            messages.emplace_back(kOnlyDigits);
            return fallback;
        }
        return *read < 0 ? fallback : std::to_string(*read);
    }
    // Right and bottom stay inside the picture; a text that is no number counts as -1,
    // which the ordering below replaces.
    return std::to_string(std::min<long long>(read.value_or(-1), pixelMaximum(edge)));
}

std::vector<std::string> CropPanelModel::setPixelText(Edge edge, const std::string& text) {
    // While this flag is set the text is taken as it is, without checks, partner moves, layer
    // write or notice.
    if (m_updating) {
        m_pixelText[edge] = text;
        return {};
    }
    std::vector<std::string> messages;
    m_pixelText[edge] = checkedPixel(edge, text, messages);
    const long long value = valueOf(m_pixelText[edge]);
    switch (edge) {
    case Left:
        if (value > valueOf(m_pixelText[Right])) {
            m_pixelText[Left] = m_pixelText[Right];
        }
        break;
    case Top:
        if (value > valueOf(m_pixelText[Bottom])) {
            m_pixelText[Top] = m_pixelText[Bottom];
        }
        break;
    case Right:
        if (value < valueOf(m_pixelText[Left])) {
            m_pixelText[Right] = m_pixelText[Left];
        }
        break;
    case Bottom:
        if (value < valueOf(m_pixelText[Top])) {
            m_pixelText[Bottom] = m_pixelText[Top];
        }
        break;
    }
    // Runs after the ordering, so the partner is worked out from corrected edges, and not while
    // the canvas moves the whole rectangle.
    if (m_constrain && !m_rectMoving) {
        keepProportion(edge);
    }
    updateSize();
    m_lastPixel[edge] = m_pixelText[edge];
    const std::int32_t stored = boxInteger(m_pixelText[edge]);
    store([edge, stored](TCropSettings& s) { setPixelField(s, edge, stored); });
    notify();
    return messages;
}

// Moves one partner edge to restore the locked ratio of height to width: left and top move each
// other, as do right and bottom. With a ratio of 0.5, right at 500, bottom at 300 and left set to
// 300, the width is 200 and top becomes 300 - 100 = 200.
void CropPanelModel::keepProportion(Edge edge) {
    const double p = std::abs(m_proportion);
    // A frozen proportion of 0 (an empty rectangle when the box was ticked) has no
    // partner size to keep: the edges move freely.
    if (p == 0) {
        return;
    }
    const long long left = valueOf(m_pixelText[Left]);
    const long long top = valueOf(m_pixelText[Top]);
    const long long right = valueOf(m_pixelText[Right]);
    const long long bottom = valueOf(m_pixelText[Bottom]);
    const double w = double(right - left);
    const double h = double(bottom - top);
    const FullSize full = fullSize();
    switch (edge) {
    case Left:
        writePartner(Top, std::max(0LL, bottom - roundEven(p * w)));
        break;
    case Top:
        writePartner(Left, std::max(0LL, right - roundEven(h / p)));
        break;
    case Right: {
        long long partner = top + roundEven(p * w);
        if (partner > full.height - 1) {
            partner = roundEven(full.height) - 1;
        }
        writePartner(Bottom, partner);
        break;
    }
    case Bottom: {
        long long partner = left + roundEven(h / p);
        if (partner > full.width - 1) {
            partner = roundEven(full.width) - 1;
        }
        writePartner(Right, partner);
        break;
    }
    }
}

// Bypasses the checks and store(): setPixelText(), which started the move, still stores its own
// edge and notifies once for both.
void CropPanelModel::writePartner(Edge edge, long long value) {
    const FlagGuard updating(m_updating);
    m_pixelText[edge] = std::to_string(value);
    m_lastPixel[edge] = m_pixelText[edge];
    const auto stored =
        static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
    if (TLayer* layer = m_editor.selectedLayerOf(lkCrop)) {
        setPixelField(static_cast<TCropLayer&>(*layer).Settings, edge, stored);
    }
}

void CropPanelModel::updateSize() {
    const long long w = valueOf(m_pixelText[Right]) - valueOf(m_pixelText[Left]);
    const long long h = valueOf(m_pixelText[Bottom]) - valueOf(m_pixelText[Top]);
    // The ratio follows the rectangle only while unlocked; a lock freezes the last one. 400 by 200
    // gives 0.5, and coinciding left and right edges give 0, which keepProportion() treats as no
    // lock.
    if (!m_constrain) {
        m_proportion = w > 0 ? double(h) / double(w) : double(w);
    }
    m_sizeText = "[Size:" + std::to_string(w) + "*" + std::to_string(h) + "]";
    if (w > 0) {
        m_sizeText += "   Proportion 1:" + decimalText(m_proportion, 3);
    }
}

void CropPanelModel::setConstrain(bool ticked) {
    m_constrain = ticked;
    if (TLayer* layer = m_editor.selectedLayerOf(lkCrop)) {
        static_cast<TCropLayer&>(*layer).Settings.ConstrainProportion = ticked ? 1 : 0;
    }
    notify();
}

// Puts the rectangle at 10 to 90 percent on both axes, in percent mode and unlocked. Rendering is
// suspended while the edges are stored one by one, and the preview is asked for once at the end.
void CropPanelModel::reset() {
    {
        const FlagGuard suspended = m_editor.suspendRender();
        setPixelMode(false);
        // All four are set before the loop, so each edge is ordered against its new opposite and
        // not the old one.
        m_percent = {10, 10, 90, 90};
        for (const Edge edge : {Left, Top, Right, Bottom}) {
            setPercentText(edge, decimalText(m_percent[edge], 4));
        }
        // The proportion lock would move the partners of the new edges.
        setConstrain(false);
        const FullSize full = fullSize();
        m_pixelText = {std::to_string(roundEven(0.1 * full.width)),
                       std::to_string(roundEven(0.1 * full.height)),
                       std::to_string(roundEven(0.9 * full.width)),
                       std::to_string(roundEven(0.9 * full.height))};
        for (const Edge edge : {Left, Top, Right, Bottom}) {
            setPixelText(edge, std::string(m_pixelText[edge]));
        }
        m_sizeText.clear();
    }
    m_editor.RenderPreview();
    notify();
}

std::optional<int> CropPanelModel::ok() {
    return m_editor.commitPanel(lkCrop);
}

canvas::CropPanelValues CropPanelModel::canvasValues() const {
    if (!m_pixelMode) {
        return {canvas::CropUnits::Percent, m_percent[Left], m_percent[Top], m_percent[Right],
                m_percent[Bottom]};
    }
    const auto edge = [this](Edge e) {
        return double(parseWholeNumber(m_pixelText[e]).value_or(valueOf(m_lastPixel[e])));
    };
    return {canvas::CropUnits::Pixels, edge(Left), edge(Top), edge(Right), edge(Bottom)};
}

// Edges without a text are not written. m_rectMoving takes the canvas's flag for this call, so
// that moving the whole rectangle does not set off the proportion lock, and gets its former value
// back at the end.
void CropPanelModel::canvasWrote(const canvas::CropBoxTexts& texts) {
    const bool wasMoving = m_rectMoving;
    m_rectMoving = texts.CropRectMoving;
    const std::array<const std::optional<QString>*, 4> boxes{&texts.left, &texts.top, &texts.right,
                                                             &texts.bottom};
    // A rectangle moved by more than its size would pass its own partner edge on the
    // way: the edge that leads the move is written first.
    const auto leads = [&](Edge edge, Edge partner) {
        const std::optional<QString>& text = *boxes[edge];
        const canvas::CropPanelValues now = canvasValues();
        const std::array<double, 4> current{now.left, now.top, now.right, now.bottom};
        return text && text->toDouble() > current[edge] && boxes[partner]->has_value();
    };
    // Both orders are settled before anything is written. Moving 100..300 to 400..600 writes right
    // first; otherwise left 400 would be cut to the old right of 300.
    const bool rightFirst = leads(Left, Right);
    const bool bottomFirst = leads(Top, Bottom);
    const std::array<Edge, 4> order{rightFirst ? Right : Left, bottomFirst ? Bottom : Top,
                                    rightFirst ? Left : Right, bottomFirst ? Top : Bottom};
    for (const Edge edge : order) {
        if (const std::optional<QString>& text = *boxes[edge]) {
            // The canvas writes numbers only; the rules correct them without a word.
            if (m_pixelMode) {
                setPixelText(edge, text->toStdString());
            } else {
                setPercentText(edge, text->toStdString());
            }
        }
    }
    m_rectMoving = wasMoving;
}

// Fills in both units whatever the mode; the pixels come from the accepted values in m_lastPixel,
// not from the current texts.
std::unique_ptr<TLayer> CropPanelModel::makeLayer() const {
    auto layer = std::make_unique<TCropLayer>();
    TCropSettings& s = layer->Settings;
    s.PixelMode = m_pixelMode ? 1 : 0;
    s.PercentMode = m_pixelMode ? 0 : 1;
    s.ConstrainProportion = m_constrain ? 1 : 0;
    for (const Edge edge : {Left, Top, Right, Bottom}) {
        setPercentField(s, edge, m_percent[edge]);
        setPixelField(s, edge, boxInteger(m_lastPixel[edge]));
    }
    return layer;
}

// Replaces pixel edges that are 0 or lie beyond the picture. At 1000 wide, such a right edge
// becomes 800 and such a left edge 200; other texts stay.
bool CropPanelModel::tabChosen() {
    m_updating = false;
    m_rectMoving = false;
    const FullSize full = fullSize();
    const auto fill = [this](Edge edge, double limit, double fraction) {
        const std::string& text = m_pixelText[edge];
        const std::optional<long long> value = parseWholeNumber(text);
        if (text == "0" || (value && double(*value) > limit)) {
            m_pixelText[edge] = std::to_string(roundEven(fraction * limit));
        }
    };
    fill(Right, full.width, 0.8);
    fill(Bottom, full.height, 0.8);
    fill(Left, full.width, 0.2);
    fill(Top, full.height, 0.2);
    m_lastPixel = m_pixelText;
    const bool constrained = m_constrain;
    // Unlocked for this one call, so the ratio is taken from the refilled rectangle before the
    // lock freezes it again.
    m_constrain = false;
    updateSize();
    m_constrain = constrained;
    notify();
    return true;
}

bool CropPanelModel::editorOpened() {
    if (m_editor.LayerCounts()[lkCrop] == 0) {
        const FlagGuard suspended = m_editor.suspendRender();
        reset();
    }
    return true;
}

// Copies the settings as they are, without the ordering rules and without store(), so loading does
// not itself write to a layer.
void CropPanelModel::loadLayer(const TLayer& layer) {
    if (layer.Kind != lkCrop) {
        return;
    }
    const TCropSettings& s = static_cast<const TCropLayer&>(layer).Settings;
    m_pixelMode = s.PixelMode != 0 && s.PercentMode == 0;
    m_pixelText = {std::to_string(s.LeftPixel), std::to_string(s.TopPixel),
                   std::to_string(s.RightPixel), std::to_string(s.BottomPixel)};
    m_lastPixel = m_pixelText;
    m_percent = {s.LeftPercent, s.TopPercent, s.RightPercent, s.BottomPercent};
    // The proportion is that of the loaded rectangle, frozen when the layer locks it.
    m_constrain = false;
    updateSize();
    m_constrain = s.ConstrainProportion != 0;
    notify();
}

// Hands one settings change to the editor. While the pointer is pressed it goes straight into the
// selected crop layer; with none selected, only the panel's own fields keep the value.
void CropPanelModel::store(const std::function<void(TCropSettings&)>& change) {
    const auto write = [&change](TLayer& layer) {
        change(static_cast<TCropLayer&>(layer).Settings);
    };
    // A drag on the canvas or a press in the layer list renders by itself.
    if (m_editor.PointerPressed()) {
        if (TLayer* layer = m_editor.selectedLayerOf(lkCrop)) {
            write(*layer);
        }
        return;
    }
    m_editor.panelValueChanged(lkCrop, write);
}

void CropPanelModel::notify() {
    if (changed) {
        changed();
    }
}

} // namespace lumigraf::editor
