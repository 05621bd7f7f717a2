#pragma once

#include <cmath>

namespace lumigraf {

// round(x) of the layer engine: halves go to the even neighbour (the processor's
// default rounding mode, which the program never changes).
inline long long roundEven(double value) {
    return std::llrint(value);
}

} // namespace lumigraf
