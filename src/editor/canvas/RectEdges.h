#pragma once

namespace lumigraf::editor::canvas {

// A rectangle given by its four edges, right and bottom excluded, the way the canvas
// keeps ViewRect and CropRect. Unlike QRect it may be empty or inverted (a crop whose
// left edge passed its right one), and its edges are never adjusted by one.
struct RectEdges {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const RectEdges&, const RectEdges&) = default;
};

} // namespace lumigraf::editor::canvas
