/*
 * Does the library strip's size, scroll and picture-fitting arithmetic, without state.
 */
#include "StripGeometry.h"

#include "layers/Rounding.h"

#include <algorithm>

namespace lumigraf::editor::StripGeometry {

namespace {

// The offset that centres an extent in the box; none when it fills the box.
int centring(double extent) {
    return extent < BoxSide ? static_cast<int>(roundEven(BoxSide - extent)) / 2 : 0;
}

} // namespace

int paintWidth(int count) {
    return std::max(VisibleWidth, stripWidth(count));
}

int wheelStep(int scrollMaximum, int count) {
    // An empty list must not divide by zero.
    return count > 0 ? scrollMaximum / count : 0;
}

BoxPlace fitInBox(int width, int height) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    // Full height is tried first, then full width if that is too wide: 200 x 100 would be 132
    // wide, so it becomes 66 x 33, placed at left 0, top 16.
    const double ratio = double(width) / height;
    double w = BoxSide * ratio;
    double h = BoxSide;
    if (w > BoxSide) {
        w = BoxSide;
        h = BoxSide / ratio;
    }
    if (h > BoxSide) {
        h = BoxSide;
        w = BoxSide * ratio;
    }
    return {centring(w), centring(h), static_cast<int>(roundEven(w)),
            static_cast<int>(roundEven(h))};
}

} // namespace lumigraf::editor::StripGeometry
