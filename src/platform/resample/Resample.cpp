#include "Resample.h"

#include "../Error.h"

namespace lumigraf {

void resampleInto(const FastBitmap& src, FastBitmap& dst, ResampleFilter) { src.resampleTo(dst); }

FastBitmap resampled(const FastBitmap& src, int width, int height, ResampleFilter filter) {
    FastBitmap dst(width, height, FastBitmap::Uninitialized{});
    resampleInto(src, dst, filter);
    return dst;
}

std::vector<std::uint8_t> resampledPlane(const std::vector<std::uint8_t>&, int, int, int, int,
                                         ResampleFilter) {
    throw Error("plane resampling is not available yet");
}

} // namespace lumigraf
