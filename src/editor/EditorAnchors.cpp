/*
 * Keeps the centres and anchors of text and image watermarks in step between the panel and the
 * layers. During a render, watermarkDrawn stores the drawn size and writes an anchored mark's
 * centre back. Typed positions, drags and anchor choices go through writeCentre, which updates the
 * panel and the selected layer together. chooseAnchor works from the size the last render stored,
 * so it depends on a render having come first.
 */
#include "AnchorObserver.h"
#include "layers/ImageLayer.h"
#include "layers/TextLayer.h"

#include <algorithm>

namespace lumigraf::editor {

namespace {

// The helpers below treat whatever is not lkText as an image layer and cast it unchecked, so other
// kinds must be turned away first.
bool placesWatermark(TLayerKind kind) {
    return kind == lkText || kind == lkImage;
}

Centre centreOfLayer(const TLayer& layer) {
    if (layer.Kind == lkText) {
        const TTextSettings& s = static_cast<const TTextLayer&>(layer).Settings;
        return {s.CenterX, s.CenterY};
    }
    const TImageSettings& s = static_cast<const TImageLayer&>(layer).Settings;
    return {s.CenterX, s.CenterY};
}

void setCentreOfLayer(TLayer& layer, Centre centre) {
    if (layer.Kind == lkText) {
        TTextSettings& s = static_cast<TTextLayer&>(layer).Settings;
        s.CenterX = centre.x;
        s.CenterY = centre.y;
    } else {
        TImageSettings& s = static_cast<TImageLayer&>(layer).Settings;
        s.CenterX = centre.x;
        s.CenterY = centre.y;
    }
}

void setAnchorOfLayer(TLayer& layer, TAnchor anchor) {
    if (layer.Kind == lkText) {
        static_cast<TTextLayer&>(layer).Anchor = anchor;
    } else {
        static_cast<TImageLayer&>(layer).Anchor = anchor;
    }
}

double marginOfLayer(const TLayer& layer) {
    return layer.Kind == lkText ? static_cast<const TTextLayer&>(layer).Margin
                                : static_cast<const TImageLayer&>(layer).Margin;
}

} // namespace

void EditorModel::AnchorObserver::watermarkDrawn(const TLayer& layer, const WatermarkSize& size) {
    const TLayerKind kind = layer.Kind;
    if (!placesWatermark(kind)) {
        return;
    }
    (kind == lkText ? m_model.m_lastTextSize : m_model.m_lastImageSize) = {size.width, size.height};
    if (!size.anchoredCentre) {
        return;
    }
    const auto drawn = std::find_if(m_design.begin(), m_design.end(),
                                    [&](const auto& entry) { return entry.get() == &layer; });
    // The render draws clones, so the position in the design leads back to the editor's own layer.
    // With three layers in the stack, 0 to 2 are those layers and 3 is the panel's.
    const auto index = static_cast<std::size_t>(drawn - m_design.begin());
    if (index >= m_stackSize) {
        // The open panel's layer: its centre is the panel's.
        m_model.writeCentre(kind, *size.anchoredCentre);
    } else if (static_cast<int>(index) == m_model.m_selectedRow) {
        // Goes through writeCentre so that the panel's boxes follow the layer they show.
        m_model.writeCentre(kind, *size.anchoredCentre);
    } else if (index < m_model.m_stack.size()) {
        // The panel shows another layer, so only this layer's centre is set, without the clamping
        // writeCentre does.
        setCentreOfLayer(*m_model.m_stack[index], *size.anchoredCentre);
    }
}

TAnchor& EditorModel::anchorOf(TLayerKind kind) {
    return kind == lkText ? m_textAnchor : m_imageAnchor;
}

Centre& EditorModel::centreOf(TLayerKind kind) {
    return kind == lkText ? m_textCentre : m_imageCentre;
}

// What the position boxes accept and store: the panel's centre, and the selected
// layer's when it is of the panel's kind.
void EditorModel::writeCentre(TLayerKind kind, Centre centre) {
    // Clamped before either copy is stored, so the panel and the layer hold the same value.
    const double low = kind == lkText ? kTextCentreMin : kImageCentreMin;
    const double high = kind == lkText ? kTextCentreMax : kImageCentreMax;
    centre.x = std::clamp(centre.x, low, high);
    centre.y = std::clamp(centre.y, low, high);
    centreOf(kind) = centre;
    if (TLayer* layer = selectedLayerOf(kind)) {
        setCentreOfLayer(*layer, centre);
    }
}

void EditorModel::setPanelCenter(TLayerKind kind, Centre centre) {
    if (!placesWatermark(kind)) {
        return;
    }
    writeCentre(kind, centre);
    // While the pointer is down the centre is stored but not drawn from here.
    if (!m_pointerPressed) {
        RenderPreview();
    }
}

void EditorModel::dragWatermark(TLayerKind kind, double dx, double dy) {
    if (!placesWatermark(kind)) {
        return;
    }
    // An anchor left in place would let the next render write the anchored centre over the dragged
    // one.
    anchorOf(kind) = anNone;
    TLayer* selected = selectedLayerOf(kind);
    if (selected) {
        setAnchorOfLayer(*selected, anNone); // a design's own anchor gives way too
    }
    // The move starts from the selected layer's centre; the panel's is used only without such a
    // layer.
    const Centre from = selected ? centreOfLayer(*selected) : centreOf(kind);
    writeCentre(kind, {from.x + dx, from.y + dy});
    RenderPreview();
}

void EditorModel::chooseAnchor(TLayerKind kind, TAnchor anchor) {
    if (!placesWatermark(kind) || m_result.width <= 0 || m_result.height <= 0) {
        return;
    }
    const BitmapSize size = kind == lkText ? m_lastTextSize : m_lastImageSize;
    const TLayer* selected = selectedLayerOf(kind);
    const double margin = selected ? marginOfLayer(*selected) : 0.0;
    {
        // setPanelCenter may ask for a render itself. Holding that back until the new anchor is
        // stored avoids drawing with the old one, and the inner braces end the hold before
        // RenderPreview below.
        const FlagGuard suspended = suspendRender();
        setPanelCenter(kind, lumigraf::anchorCentre(anchor, m_result.width, m_result.height,
                                                    size.width, size.height, margin));
    }
    if (anchor != anchorOf(kind)) {
        anchorOf(kind) = anchor;
        RenderPreview();
    }
}

} // namespace lumigraf::editor
