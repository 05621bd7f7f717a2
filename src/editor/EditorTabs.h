#pragma once

#include "layers/LayerRecords.h"

#include <array>
#include <string_view>

namespace lumigraf::editor {

// The six tabs stand in the order of the layer kinds, so a tab's number is the kind
// of the layers its panel makes.
inline constexpr int kTabCount = 6;
inline constexpr std::array<std::string_view, kTabCount> kTabCaptions = {
    "Add Text", "Add Image", "Add Frame", "Crop", "Resize", "Rename"};

// The canvas cursors the tabs choose.
enum class CanvasCursor { Arrow, Move };

// The text and image tabs move their watermark with the mouse; the others do not.
CanvasCursor tabCursor(TLayerKind tab);

enum class MouseButton { Left, Middle, Right };

} // namespace lumigraf::editor
