#pragma once

#include "platform/FastBitmap.h"

namespace lumigraf::imagelist {

// What the four commands of the main window do to a picture: a quarter turn (Rotate)
// or a flip, with the direction value of its control.
//   cw_button2 / "Rotate CW":       Rotate 0, a quarter turn counter-clockwise
//   ccw_button / "Rotate CCW":      Rotate 1, a quarter turn clockwise
//   sx_button  / "Filp Hpeizontal": Flip 0, upside down
//   zy_button  / "Flip Vertical":   Flip 1, mirrored left to right
enum class TurnKind { Rotate, Flip };
struct Turn {
    TurnKind kind = TurnKind::Rotate;
    int direction = 0;
    friend bool operator==(const Turn&, const Turn&) = default;
};

// The EXIF Orientation value whose layout the turn gives the stored pixels (see
// orientedBitmap): 8, 6, 4 or 2.
int turnLayout(Turn turn);

// The one Orientation value whose layout equals laying the pixels out by first and
// then by then (both 1 to 8).
int combineLayouts(int first, int then);

// The frame operations: direction 0 a quarter turn counter-clockwise (result(x, y) =
// source(W - 1 - y, x)), 1 clockwise (result(x, y) = source(y, H - 1 - x)).
void RotateBitmap90(FastBitmap& bitmap, int direction);
// Direction 0 upside down (result(x, y) = source(x, H - 1 - y)), 1 mirrored left to
// right (result(x, y) = source(W - 1 - x, y)).
void FlipBitmap(FastBitmap& bitmap, int direction);
// The one the turn names.
void turnBitmap(FastBitmap& bitmap, Turn turn);

} // namespace lumigraf::imagelist
