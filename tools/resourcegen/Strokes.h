#pragma once

#include "Image.h"
#include "Noise.h"

namespace lumigraf::resourcegen {

// A thin curved stroke (a fibre, a hair, a scratch) laid into a repeating plane:
// each pixel keeps the strongest coverage it receives, tapered towards both ends.
struct Stroke {
    float x = 0; // start, pixels
    float y = 0;
    float angle = 0;   // radians, 0 along +x
    float length = 10; // pixels
    float turn = 0;    // change of direction per pixel of length, radians
    float width = 1;   // pixels
    float strength = 1;
};
void drawStroke(Plane& plane, const Stroke& stroke);

// Many random fibres of the given lengths and widths, in random directions.
void scatterFibres(Plane& plane, Random& random, int count, float minLength, float maxLength,
                   float minWidth, float maxWidth, float maxTurn);

} // namespace lumigraf::resourcegen
