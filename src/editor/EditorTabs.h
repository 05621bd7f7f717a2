#pragma once

#include "canvas/CanvasCursor.h"
#include "canvas/CanvasInteraction.h"
#include "layers/LayerRecords.h"

#include <array>
#include <string_view>

namespace lumigraf::editor {

// The six tabs stand in the order of the layer kinds, so a tab's number is the kind
// of the layers its panel makes.
inline constexpr int kTabCount = 6;
inline constexpr std::array<std::string_view, kTabCount> kTabCaptions = {
    "Add Text", "Add Image", "Add Frame", "Crop", "Resize", "Rename"};

// The canvas's cursors (the tab's own: four-way move on the text and image tabs,
// else the arrow) and mouse buttons.
using canvas::CanvasCursor;
using canvas::MouseButton;
using canvas::tabCursor;

} // namespace lumigraf::editor
