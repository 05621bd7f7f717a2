#pragma once

#include "Layer.h"

#include <optional>
#include <string_view>

namespace lumigraf {

// The nine places a watermark can be put flush with the picture's edges.
enum TAnchor : int {
    anNone = -1,
    anCenter = 0,
    anUp = 1,
    anRightUp = 2,
    anRight = 3,
    anRightDown = 4,
    anDown = 5,
    anLeftDown = 6,
    anLeft = 7,
    anLeftUp = 8,
};

// The largest margin a watermark keeps from the anchored edges: half the picture's
// shorter side, where the margins of two opposite edges meet.
inline constexpr double kMaxAnchorMargin = 0.5;

// The centre, as fractions of a width x height picture, that puts a w x h watermark
// flush with the anchor's edge or corner, or `margin` times the picture's shorter
// side away from it. The centre anchor ignores the margin.
Centre anchorCentre(TAnchor anchor, int width, int height, int w, int h, double margin = 0);

// "Center", "Up", "RightUp", ... "LeftUp", as designs name the anchors; empty for anNone.
std::string_view anchorName(TAnchor anchor);
// The anchor of a name, in exactly that spelling; none for any other text.
std::optional<TAnchor> anchorNamed(std::string_view name);

} // namespace lumigraf
