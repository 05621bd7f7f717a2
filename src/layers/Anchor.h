#pragma once

#include "Layer.h"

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

// The centre, as fractions of a width x height picture, that puts a w x h watermark
// flush with the anchor's edge or corner.
Centre anchorCentre(TAnchor anchor, int width, int height, int w, int h);

} // namespace lumigraf
