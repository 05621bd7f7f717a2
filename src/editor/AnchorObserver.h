#pragma once

#include "EditorModel.h"

namespace lumigraf::editor {

// The editor's side of each render: it records the sizes the text and image
// watermarks are drawn at and shows where the anchored ones went: in the panel's
// position boxes for the layer its anchor placed, and in each anchored layer's own
// centre, which a template keeps.
class EditorModel::AnchorObserver : public RenderObserver {
public:
    // `design` is what the render composes: the stack's layers (cloned, in order)
    // followed, from `stackSize` on, by the open panel's uncommitted layer.
    AnchorObserver(EditorModel& model, const LayerStack& design, std::size_t stackSize)
        : m_model(model), m_design(design), m_stackSize(stackSize) {}

    void watermarkDrawn(const TLayer& layer, const WatermarkSize& size) override;

private:
    EditorModel& m_model;
    const LayerStack& m_design;
    std::size_t m_stackSize;
};

} // namespace lumigraf::editor
