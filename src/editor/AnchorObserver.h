#pragma once

#include "EditorModel.h"

namespace lumigraf::editor {

// The editor's side of each render: it records the sizes the text and image
// watermarks are drawn at and keeps an anchored watermark flush with its edge as
// its size changes.
class EditorModel::AnchorObserver : public RenderObserver {
public:
    explicit AnchorObserver(EditorModel& model) : m_model(model) {}

    std::optional<Centre> anchorCentre(const TLayer& layer, int pictureWidth, int pictureHeight,
                                       int width, int height) override;
    void watermarkDrawn(const TLayer& layer, const WatermarkSize& size) override;

private:
    EditorModel& m_model;
};

} // namespace lumigraf::editor
