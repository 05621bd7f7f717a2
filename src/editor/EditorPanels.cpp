/*
 * Carries panel input into the stack: a first layer of a kind is appended and selected, later
 * value changes go to the selected layer, and both then render.
 */
#include "EditorModel.h"

namespace lumigraf::editor {

std::optional<int> EditorModel::commitPanel(TLayerKind kind) {
    // Further layers of a kind come from the layer list's buttons.
    if (LayerCounts().at(static_cast<std::size_t>(kind)) > 0) {
        return std::nullopt;
    }
    std::unique_ptr<TLayer> layer = panelLayer(kind);
    if (!layer) {
        return std::nullopt;
    }
    m_stack.push_back(std::move(layer));
    // Set before the callback, so a window that asks for selectedRow() already gets the new layer.
    m_selectedRow = static_cast<int>(m_stack.size()) - 1;
    if (layerRowSelected) {
        layerRowSelected(m_selectedRow);
    }
    RenderPreview();
    return m_selectedRow;
}

void EditorModel::panelValueChanged(TLayerKind kind, const std::function<void(TLayer&)>& change) {
    if (m_updatingControls) {
        return;
    }
    if (TLayer* layer = selectedLayerOf(kind)) {
        change(*layer);
    }
    RenderPreview();
}

} // namespace lumigraf::editor
