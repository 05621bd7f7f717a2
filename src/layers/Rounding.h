#pragma once

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumigraf {

// round(x) of the layer engine: halves go to the even neighbour (the processor's
// default rounding mode, which the program never changes). The conversion
// instruction rounds in that mode by itself; the library call costs more than the
// pixel it is used for.
inline long long roundEven(double value) {
#if defined(__SSE2__) && defined(__x86_64__)
    return _mm_cvtsd_si64(_mm_set_sd(value));
#else
    return std::llrint(value);
#endif
}

} // namespace lumigraf
