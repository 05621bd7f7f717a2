/*
 * Stretches bitmaps and one-byte planes by choosing the routine that fits the filter. Both kinds
 * are described as pixel rows (pointer, stride, size and channel count), so the nearest and
 * separable code serves them alike without copying the source. Bilinear is split off before that
 * step, because it works on bitmaps; a plane is widened to grey for it and narrowed again
 * afterwards.
 */
#include "Resample.h"

#include "../Error.h"
#include "../Limits.h"
#include "NearestStretch.h"
#include "SeparableResampler.h"

#include <string>

namespace lumigraf {

namespace {

resample::ConstPixelRows rowsOf(const FastBitmap& bitmap) {
    return {bitmap.bits(), bitmap.stride(), bitmap.width(), bitmap.height(), 3};
}

resample::PixelRows rowsOf(FastBitmap& bitmap) {
    return {bitmap.bits(), bitmap.stride(), bitmap.width(), bitmap.height(), 3};
}

void resampleRows(const resample::ConstPixelRows& src, const resample::PixelRows& dst,
                  ResampleFilter filter) {
    switch (filter) {
    case ResampleFilter::Nearest:
        resample::nearestStretch(src, dst);
        return;
    case ResampleFilter::Box:
        // Enlarging, the box around each centre holds exactly the source pixel under it.
        if (dst.width >= src.width && dst.height >= src.height) {
            // Both axes must keep their size or grow: 100 x 100 to 200 x 50 goes to the separable
            // code instead, because its height needs averaging.
            resample::nearestStretch(src, dst);
            return;
        }
        resample::resampleSeparable(src, dst, filter);
        return;
    case ResampleFilter::Lanczos3:
    case ResampleFilter::Bell:
        resample::resampleSeparable(src, dst, filter);
        return;
    case ResampleFilter::Bilinear:
        break;
    }
    // Bilinear has to be diverted by the caller before this function; it ends here with the same
    // error as a value outside the enum.
    throw Error("unknown resampling filter " + std::to_string(static_cast<int>(filter)));
}

// The bilinear resample exists for bitmaps only: a plane goes through it as grey.
std::vector<std::uint8_t> bilinearPlane(const std::vector<std::uint8_t>& src, int srcWidth,
                                        int srcHeight, int width, int height) {
    // The loop below writes all three bytes of each pixel, so no initial fill is needed.
    FastBitmap grey(srcWidth, srcHeight, FastBitmap::Uninitialized{});
    for (int y = 0; y < srcHeight; ++y) {
        const std::uint8_t* in = src.data() + static_cast<std::size_t>(y) * srcWidth;
        std::uint8_t* out = grey.row(y);
        for (int x = 0; x < srcWidth; ++x, out += 3) {
            out[0] = out[1] = out[2] = in[x];
        }
    }
    FastBitmap stretched(width, height, FastBitmap::Uninitialized{});
    grey.resampleTo(stretched);
    std::vector<std::uint8_t> plane(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = stretched.row(y);
        std::uint8_t* out = plane.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            // Takes the first byte of each three-byte pixel as the plane's value and drops the
            // other two.
            out[x] = in[3 * x];
        }
    }
    return plane;
}

} // namespace

void resampleInto(const FastBitmap& src, FastBitmap& dst, ResampleFilter filter) {
    // One bitmap passed as both source and destination has equal sizes, so there is nothing to
    // stretch, and returning here keeps the row copies off overlapping memory.
    if (src.empty() || dst.empty() || &src == &dst) {
        return;
    }
    if (filter == ResampleFilter::Bilinear) {
        src.resampleTo(dst);
        return;
    }
    resampleRows(rowsOf(src), rowsOf(dst), filter);
}

FastBitmap resampled(const FastBitmap& src, int width, int height, ResampleFilter filter) {
    if (src.empty()) {
        return FastBitmap(width, height); // nothing to stretch: black
    }
    FastBitmap dst(width, height, FastBitmap::Uninitialized{});
    resampleInto(src, dst, filter);
    return dst;
}

std::vector<std::uint8_t> resampledPlane(const std::vector<std::uint8_t>& src, int srcWidth,
                                         int srcHeight, int width, int height,
                                         ResampleFilter filter) {
    checkDimensions(srcWidth, srcHeight);
    checkDimensions(width, height);
    // The rows are later addressed by width alone, with no further bounds check, so a shorter
    // vector would be read past its end. Widening before the multiplication keeps the product out
    // of int range limits.
    if (src.size() != static_cast<std::size_t>(srcWidth) * static_cast<std::size_t>(srcHeight)) {
        throw Error("the plane holds " + std::to_string(src.size()) + " bytes, not " +
                    std::to_string(srcWidth) + " x " + std::to_string(srcHeight));
    }
    if (filter == ResampleFilter::Bilinear) {
        return bilinearPlane(src, srcWidth, srcHeight, width, height);
    }
    std::vector<std::uint8_t> plane(static_cast<std::size_t>(width) * height);
    const resample::ConstPixelRows in{src.data(), static_cast<std::size_t>(srcWidth), srcWidth,
                                      srcHeight, 1};
    // Without padding, and at one byte per pixel, the stride is simply the width.
    const resample::PixelRows out{plane.data(), static_cast<std::size_t>(width), width, height, 1};
    resampleRows(in, out, filter);
    return plane;
}

} // namespace lumigraf
