/*
 * Turns an anchor into the centre of a watermark, and anchors into names and back. The anchor is
 * split into a horizontal and a vertical side, and each axis is then solved alone by the same
 * formula.
 */
#include "Anchor.h"

#include <algorithm>
#include <array>

namespace lumigraf {

namespace {

// The order must follow the TAnchor values from 0 to 8, as positions here are cast to and from
// them.
constexpr std::array<std::string_view, 9> kAnchorNames = {
    "Center", "Up", "RightUp", "Right", "RightDown", "Down", "LeftDown", "Left", "LeftUp"};

// Where a side of `length` pixels puts its centre between two edges `size` apart:
// -1 at the near edge, 0 in the middle, 1 at the far edge.
double along(int side, double size, double length, double margin) {
    // With size 800, length 100 and margin 20 the near centre is 70 / 800 = 0.0875, and the far
    // one 730 / 800 = 0.9125.
    if (side < 0) {
        return (margin + length / 2.0) / size;
    }
    if (side > 0) {
        return (size - margin - length / 2.0) / size;
    }
    return 0.5;
}

} // namespace

Centre anchorCentre(TAnchor anchor, int width, int height, int w, int h, double margin) {
    int horizontal = 0;
    int vertical = 0;
    switch (anchor) {
    case anLeftUp:
    case anLeft:
    case anLeftDown:
        horizontal = -1;
        break;
    case anRightUp:
    case anRight:
    case anRightDown:
        horizontal = 1;
        break;
    default:
        break;
    }
    switch (anchor) {
    case anLeftUp:
    case anUp:
    case anRightUp:
        vertical = -1;
        break;
    case anLeftDown:
    case anDown:
    case anRightDown:
        vertical = 1;
        break;
    default:
        break;
    }
    // One pixel margin serves both axes, so the gaps match: 0.1 of an 800 x 600 picture is 60
    // pixels each way.
    const double pixels = margin * std::min(width, height);
    return {along(horizontal, width, w, pixels), along(vertical, height, h, pixels)};
}

std::string_view anchorName(TAnchor anchor) {
    if (anchor < anCenter || anchor > anLeftUp) {
        return {};
    }
    return kAnchorNames[static_cast<std::size_t>(anchor)];
}

std::optional<TAnchor> anchorNamed(std::string_view name) {
    const auto found = std::find(kAnchorNames.begin(), kAnchorNames.end(), name);
    if (found == kAnchorNames.end()) {
        return std::nullopt;
    }
    return static_cast<TAnchor>(found - kAnchorNames.begin());
}

} // namespace lumigraf
