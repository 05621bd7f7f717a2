/*
 * Keeps the resize panel's size, link and filter and hands them to the editor. Size boxes are kept
 * as text and turned into numbers only where one is needed. The size, percentage, lock and filter
 * setters go through commit, which publishes choice() first, then passes a layer change to
 * panelValueChanged and calls changed. The choice is published from construction until the
 * destructor withdraws it. With the link on, sizeChanged works out the other side from
 * m_linkRatio, which relink takes from the original picture.
 */
#include "ResizePanelModel.h"

#include "PanelNumbers.h"
#include "editor/EditorModel.h"
#include "layers/Rounding.h"
#include "platform/Error.h"
#include "platform/Limits.h"

#include <algorithm>

namespace lumigraf::editor {

namespace {

// A size box's text with values above its limit lowered to it.
std::string limited(const std::string& text, int limit) {
    // Text that is not a number, an empty box or a negative value passes through as typed; "9000"
    // in the width box becomes "8888".
    const std::optional<long long> value = parseWholeNumber(text);
    return value && *value > limit ? std::to_string(limit) : text;
}

// Text that is no number counts as 0. limited sets no lower bound, so the clamp is needed before
// the cast to 32 bits.
std::int32_t stored(const std::string& text) {
    return static_cast<std::int32_t>(
        std::clamp<long long>(parseWholeNumber(text).value_or(0), INT32_MIN, INT32_MAX));
}

} // namespace

ResizePanelModel::ResizePanelModel(EditorModel& editor) : m_editor(editor) {
    m_editor.setResizeChoice(choice());
}

ResizePanelModel::~ResizePanelModel() {
    m_editor.setResizeChoice(std::nullopt);
}

ResizePanelState ResizePanelModel::choice() const {
    return {m_pixelMode, m_widthText, m_heightText, m_widthPercent, m_heightPercent};
}

void ResizePanelModel::setPixelMode(bool pixel) {
    m_pixelMode = pixel;
    commit({});
}

void ResizePanelModel::setWidthText(const std::string& text) {
    m_widthText = limited(text, kWidthLimit);
    sizeChanged(true, true);
}

void ResizePanelModel::setHeightText(const std::string& text) {
    m_heightText = limited(text, kHeightLimit);
    sizeChanged(false, true);
}

void ResizePanelModel::sizeChanged(bool width, bool linkPartner) {
    // Any size typed or set by a preset is a size of its own.
    m_preset = 0;
    const std::optional<long long> value = parseWholeNumber(width ? m_widthText : m_heightText);
    bool partnerWritten = false;
    // The ratio is width over height: for an original of 1600 x 1200 a width of 800 writes a
    // height of 600, and a height of 600 a width of 800. The partner has its own limit, so at
    // ratio 1 a width of 8000 gives a height of 6666.
    if (linkPartner && m_linked && !m_resetting && value && m_linkRatio > 0) {
        if (width) {
            m_heightText =
                limited(std::to_string(roundEven(double(*value) / m_linkRatio)), kHeightLimit);
        } else {
            m_widthText =
                limited(std::to_string(roundEven(double(*value) * m_linkRatio)), kWidthLimit);
        }
        partnerWritten = true;
    }
    const std::int32_t newWidth = stored(m_widthText);
    const std::int32_t newHeight = stored(m_heightText);
    // Only the sides that were written go into the layer, so typing a width with the link off
    // leaves the layer's NewHeight alone.
    commit([=](TResizeLayer& layer) {
        if (width || partnerWritten) {
            layer.Settings.NewWidth = newWidth;
        }
        if (!width || partnerWritten) {
            layer.Settings.NewHeight = newHeight;
        }
    });
}

void ResizePanelModel::choosePreset(int index) {
    if (index <= 0 || index >= static_cast<int>(kSizePresets.size())) {
        notify();
        return;
    }
    const SizePreset& preset = kSizePresets[static_cast<std::size_t>(index)];
    m_preset = index;
    setWidthText(std::to_string(preset.width));
    setHeightText(std::to_string(preset.height));
}

void ResizePanelModel::setWidthPercent(double percent) {
    m_widthPercent = std::clamp(percent, double(kPercentMin), double(kPercentMax));
    if (m_lock) {
        m_heightPercent = m_widthPercent;
    }
    commit({});
}

void ResizePanelModel::setHeightPercent(double percent) {
    // The locked height box follows the width box and takes nothing of its own.
    if (m_lock) {
        notify();
        return;
    }
    m_heightPercent = std::clamp(percent, double(kPercentMin), double(kPercentMax));
    commit({});
}

void ResizePanelModel::setLock(bool ticked) {
    m_lock = ticked;
    if (ticked) {
        m_heightPercent = m_widthPercent;
    }
    commit({});
}

void ResizePanelModel::setConstrain(bool ticked) {
    m_constrainTicked = ticked;
    // While rendering is suspended the tick is only remembered; m_linked follows at the next
    // relink, from reset or a loaded picture.
    if (!m_editor.RenderSuspended()) {
        relink();
    }
    notify();
}

void ResizePanelModel::relink() {
    m_linked = m_constrainTicked;
    if (m_linked) {
        const BitmapSize original = m_editor.originalSize();
        // Without a picture the former ratio stays, which also avoids dividing by zero.
        if (original.width > 0 && original.height > 0) {
            m_linkRatio = double(original.width) / double(original.height);
        }
        m_constrainCaption = std::string(kConstrainCaption) + "  1:" + twoDecimals(m_linkRatio);
    } else {
        m_constrainCaption = kConstrainCaption;
    }
    if (TLayer* layer = m_editor.selectedLayerOf(lkResize)) {
        static_cast<TResizeLayer&>(*layer).Settings.ConstrainProportion = m_linked ? 1 : 0;
    }
}

void ResizePanelModel::setFilter(int index) {
    m_filter = std::clamp(index, 0, static_cast<int>(kResizeFilters.size()) - 1);
    const int filter = m_filter;
    commit([filter](TResizeLayer& layer) { layer.Settings.Filter = filter; });
}

void ResizePanelModel::reset() {
    {
        // Both guards last only for this block, so the zeros go in without a linked partner being
        // worked out, and RenderPreview below runs after the suspension has ended.
        const FlagGuard resetting(m_resetting);
        const FlagGuard suspended = m_editor.suspendRender();
        setWidthText("0");
        setHeightText("0");
        m_widthPercent = 100;
        m_heightPercent = 100;
        showOriginalSize();
    }
    relink();
    // The percentages were set after the last setter published the choice, so it is published
    // again.
    m_editor.setResizeChoice(choice());
    m_editor.RenderPreview();
    notify();
}

std::optional<std::string> ResizePanelModel::ok() {
    if (m_editor.LayerCounts()[lkResize] > 0) {
        return std::nullopt;
    }
    if (std::optional<std::string> message = refusal()) {
        return message;
    }
    m_editor.commitPanel(lkResize);
    return std::nullopt;
}

std::optional<std::string> ResizePanelModel::refusal() const {
    const BitmapSize original = m_editor.originalSize();
    long long width = original.width;
    long long height = original.height;
    if (m_pixelMode) {
        const std::optional<long long> w = parseWholeNumber(m_widthText);
        const std::optional<long long> h = parseWholeNumber(m_heightText);
        // A box that holds a number must hold a positive one. A box that holds none falls back to
        // the original side, so "800" beside an empty height is checked as 800 by the original
        // height.
        if ((w && *w <= 0) || (h && *h <= 0)) {
            return kNoChanges;
        }
        width = w.value_or(width);
        height = h.value_or(height);
    } else {
        if (m_widthPercent == 100 && m_heightPercent == 100) {
            return kNoChanges;
        }
        width = roundEven(m_widthPercent / 100.0 * double(width));
        height = roundEven(m_heightPercent / 100.0 * double(height));
    }
    // A size no picture may have is refused here, not when the batch allocates it.
    if (original.width > 0 && original.height > 0) {
        try {
            checkDimensions(width, height);
        } catch (const Error& error) {
            return error.what();
        }
    }
    return std::nullopt;
}

std::unique_ptr<TLayer> ResizePanelModel::makeLayer() const {
    auto layer = std::make_unique<TResizeLayer>();
    // -1 on both sides marks a percentage layer, whose size sits in WidthPercent and
    // HeightPercent; designOpened tells the modes apart by these values.
    layer->Settings.NewWidth = m_pixelMode ? stored(m_widthText) : -1;
    layer->Settings.NewHeight = m_pixelMode ? stored(m_heightText) : -1;
    if (!m_pixelMode) {
        layer->WidthPercent = m_widthPercent;
        layer->HeightPercent = m_heightPercent;
    }
    layer->Settings.ConstrainProportion = m_constrainTicked ? 1 : 0;
    layer->Settings.Filter = m_filter;
    return layer;
}

bool ResizePanelModel::editorOpened() {
    if (m_editor.LayerCounts()[lkResize] == 0) {
        showOriginalSize();
        notify();
    }
    return true;
}

void ResizePanelModel::pictureLoaded() {
    showOriginalSize();
    if (!m_editor.RenderSuspended()) {
        relink();
    }
    notify();
}

// Takes only the proportion tick and the filter; the size comes in through designOpened. The
// filter is held to 0..2 because it is an index into kResizeFilters.
void ResizePanelModel::loadLayer(const TLayer& layer) {
    if (layer.Kind != lkResize) {
        return;
    }
    const TResizeSettings& s = static_cast<const TResizeLayer&>(layer).Settings;
    setConstrain(false);
    setConstrain(s.ConstrainProportion != 0);
    m_filter = std::clamp(s.Filter, 0, static_cast<int>(kResizeFilters.size()) - 1);
    notify();
}

void ResizePanelModel::designOpened(const TLayer& layer) {
    if (layer.Kind != lkResize) {
        return;
    }
    // The panel is where the size lives: an opened design's size becomes the panel's,
    // or the design would be run at whatever size the panel held before.
    const auto& resize = static_cast<const TResizeLayer&>(layer);
    const FlagGuard suspended = m_editor.suspendRender();
    if (resize.WidthPercent || resize.HeightPercent) {
        m_pixelMode = false;
        // The lock would tie the height to the width, and the layer may hold two different
        // percentages.
        m_lock = false;
        m_widthPercent =
            std::clamp(resize.WidthPercent.value_or(100), double(kPercentMin), double(kPercentMax));
        m_heightPercent = std::clamp(resize.HeightPercent.value_or(100), double(kPercentMin),
                                     double(kPercentMax));
    } else if (resize.Settings.NewWidth >= 0 || resize.Settings.NewHeight >= 0) {
        m_pixelMode = true;
        // A side below zero is shown as 0: 640 and -1 give "640" and "0". The texts are assigned
        // directly, so neither the limits nor the link touch them.
        m_widthText = std::to_string(std::max(resize.Settings.NewWidth, 0));
        m_heightText = std::to_string(std::max(resize.Settings.NewHeight, 0));
        m_preset = 0;
    } else {
        m_pixelMode = false; // a template's percentage mode, whose percentages it lost
    }
    m_editor.setResizeChoice(choice());
    notify();
}

void ResizePanelModel::showOriginalSize() {
    const BitmapSize original = m_editor.originalSize();
    m_originalWidth = std::to_string(original.width);
    m_originalHeight = std::to_string(original.height);
}

void ResizePanelModel::commit(const std::function<void(TResizeLayer&)>& change) {
    // Resize layers take their size from the published choice, so it must be current before
    // panelValueChanged acts on them.
    m_editor.setResizeChoice(choice());
    m_editor.panelValueChanged(lkResize, [&change](TLayer& layer) {
        if (change) {
            change(static_cast<TResizeLayer&>(layer));
        }
    });
    notify();
}

void ResizePanelModel::notify() {
    if (changed) {
        changed();
    }
}

} // namespace lumigraf::editor
