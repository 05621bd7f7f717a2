/*
 * Turns a loaded picture into a framed thumbnail in steps: overBlack flattens the alpha, fitInto
 * picks the size, fitOnBlack scales and centres the result, and makeThumbnail adds the outlines.
 * Each step returns a new bitmap and leaves its input unchanged. Pixels are handled as three bytes
 * in blue, green, red order.
 */
#include "Thumbnail.h"

#include "platform/resample/Resample.h"

#include <algorithm>
#include <cstdint>

namespace lumigraf::imagelist {

namespace {

// Does no bounds check; x and y must lie inside the bitmap.
void setPixel(FastBitmap& bitmap, int x, int y, Rgb colour) {
    std::uint8_t* p = bitmap.row(y) + 3 * x;
    p[0] = colour.b;
    p[1] = colour.g;
    p[2] = colour.r;
}

// The outline of the rectangle (0, 0)-(right, bottom), right and bottom excluded.
void outline(FastBitmap& bitmap, int right, int bottom, Rgb colour) {
    for (int x = 0; x < right; ++x) {
        setPixel(bitmap, x, 0, colour);
        setPixel(bitmap, x, bottom - 1, colour);
    }
    for (int y = 0; y < bottom; ++y) {
        setPixel(bitmap, 0, y, colour);
        setPixel(bitmap, right - 1, y, colour);
    }
}

// Rounds numerator / denominator to the nearest integer, halves up (both positive).
std::int64_t roundedQuotient(std::int64_t numerator, std::int64_t denominator) {
    // Adds half the denominator in doubled integers: 7 / 2 becomes 16 / 4 = 4.
    return (2 * numerator + denominator) / (2 * denominator);
}

} // namespace

FittedSize fitInto(int width, int height, int boxWidth, int boxHeight) {
    if (width < 1 || height < 1) {
        return {0, 0};
    }
    const std::int64_t w = width;
    const std::int64_t h = height;
    // Compares the aspect ratios by cross-multiplying in 64 bits, which avoids fractions and int
    // overflow. For 300 x 100 in 64 x 48, 14400 >= 6400, so the width fills the box and the height
    // is 6400 / 300, rounded to 21.
    if (w * boxHeight >= h * boxWidth) {
        return {boxWidth,
                static_cast<int>(std::max<std::int64_t>(1, roundedQuotient(h * boxWidth, w)))};
    }
    return {static_cast<int>(std::max<std::int64_t>(1, roundedQuotient(w * boxHeight, h))),
            boxHeight};
}

FastBitmap overBlack(const Picture& picture) {
    FastBitmap result = picture.color;
    // An alpha plane whose size does not match the picture is ignored, and the colours come back
    // unweighted.
    if (!picture.hasAlpha() ||
        picture.alpha.size() != static_cast<std::size_t>(result.width()) * result.height()) {
        return result;
    }
    const std::uint8_t* alpha = picture.alpha.data();
    for (int y = 0; y < result.height(); ++y) {
        std::uint8_t* p = result.row(y);
        for (int x = 0; x < 3 * result.width(); ++x) {
            // Three colour bytes share one alpha byte. Alpha 255 keeps a value unchanged, 0 makes
            // it black.
            const int a = alpha[x / 3];
            p[x] = static_cast<std::uint8_t>((p[x] * a + 127) / 255);
        }
        alpha += result.width();
    }
    return result;
}

FastBitmap fitOnBlack(const FastBitmap& image, FittedSize size, int boxWidth, int boxHeight) {
    FastBitmap view(boxWidth, boxHeight);
    if (image.empty() || size.width < 1 || size.height < 1) {
        return view;
    }
    const FastBitmap fitted = resampled(image, size.width, size.height, ResampleFilter::Bell);
    fitted.drawTo(view, (boxWidth - size.width) / 2, (boxHeight - size.height) / 2);
    return view;
}

FastBitmap makeThumbnail(const FastBitmap& view, Rgb lightOutline) {
    FastBitmap thumbnail(kThumbnailWidth, kThumbnailHeight);
    // The order matters: the view covers the light top and left lines, then the dark outline
    // overwrites the view's row 0 and column 0.
    outline(thumbnail, kThumbnailWidth, kThumbnailHeight, lightOutline);
    view.drawTo(thumbnail, 0, 0);
    outline(thumbnail, kThumbnailWidth - 1, kThumbnailHeight - 1, kDarkOutline);
    return thumbnail;
}

} // namespace lumigraf::imagelist
