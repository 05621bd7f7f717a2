#include "AnchorObserver.h"
#include "layers/ImageLayer.h"
#include "layers/TextLayer.h"

#include <algorithm>

namespace lumigraf::editor {

namespace {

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

} // namespace

std::optional<Centre> EditorModel::AnchorObserver::anchorCentre(const TLayer& layer,
                                                                int pictureWidth, int pictureHeight,
                                                                int width, int height) {
    const TLayerKind kind = layer.Kind;
    if (!placesWatermark(kind)) {
        return std::nullopt;
    }
    (kind == lkText ? m_model.m_lastTextSize : m_model.m_lastImageSize) = {width, height};
    const TAnchor anchor = m_model.anchorOf(kind);
    if (anchor == anNone || pictureWidth <= 0 || pictureHeight <= 0) {
        return std::nullopt;
    }
    // The anchor belongs to the panel: it moves the panel's centre and the selected
    // layer's, and every other layer keeps its own.
    m_model.writeCentre(kind,
                        lumigraf::anchorCentre(anchor, pictureWidth, pictureHeight, width, height));
    if (&layer == m_model.selectedLayerOf(kind) || &layer == m_model.m_pendingLayer) {
        return m_model.centreOf(kind);
    }
    return std::nullopt;
}

void EditorModel::AnchorObserver::watermarkDrawn(const TLayer& layer, const WatermarkSize& size) {
    if (placesWatermark(layer.Kind)) {
        (layer.Kind == lkText ? m_model.m_lastTextSize : m_model.m_lastImageSize) = {size.width,
                                                                                     size.height};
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
    if (!m_pointerPressed) {
        RenderPreview();
    }
}

void EditorModel::dragWatermark(TLayerKind kind, double dx, double dy) {
    if (!placesWatermark(kind)) {
        return;
    }
    anchorOf(kind) = anNone;
    const TLayer* selected = selectedLayerOf(kind);
    const Centre from = selected ? centreOfLayer(*selected) : centreOf(kind);
    writeCentre(kind, {from.x + dx, from.y + dy});
    RenderPreview();
}

void EditorModel::chooseAnchor(TLayerKind kind, TAnchor anchor) {
    if (!placesWatermark(kind) || m_result.width <= 0 || m_result.height <= 0) {
        return;
    }
    const BitmapSize size = kind == lkText ? m_lastTextSize : m_lastImageSize;
    {
        const FlagGuard suspended = suspendRender();
        setPanelCenter(kind, lumigraf::anchorCentre(anchor, m_result.width, m_result.height,
                                                    size.width, size.height));
    }
    if (anchor != anchorOf(kind)) {
        anchorOf(kind) = anchor;
        RenderPreview();
    }
}

} // namespace lumigraf::editor
