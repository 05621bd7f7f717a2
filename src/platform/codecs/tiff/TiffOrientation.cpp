/*
 * Turns a decoded picture upright by building new colour and alpha buffers: for each upright pixel
 * it looks up the stored position and copies from there. Orientations that exchange rows and
 * columns also exchange the picture's dimensions and its two resolutions, so the resolutions must
 * be set beforehand.
 */
#include "TiffReader.h"

#include <utility>
#include <vector>

namespace lumigraf::tiff {

void applyOrientation(Picture& picture, int orientation) {
    if (orientation < ORIENTATION_TOPRIGHT || orientation > ORIENTATION_LEFTBOT) {
        return; // top-left, or a value no writer means
    }
    const int w = picture.width();
    const int h = picture.height();
    // Relies on the tag's numbering: the values from 5 to 8 are those that swap the axes.
    const bool transposed = orientation >= ORIENTATION_LEFTTOP;
    const int outW = transposed ? h : w;
    const int outH = transposed ? w : h;
    // Stored position of the upright pixel (x, y).
    const auto source = [&](int x, int y) -> std::pair<int, int> {
        switch (orientation) {
        case ORIENTATION_TOPRIGHT:
            return {w - 1 - x, y};
        case ORIENTATION_BOTRIGHT:
            return {w - 1 - x, h - 1 - y};
        case ORIENTATION_BOTLEFT:
            return {x, h - 1 - y};
        case ORIENTATION_LEFTTOP:
            return {y, x};
        case ORIENTATION_RIGHTTOP:
            // A stored 3 x 2 picture becomes 2 x 3, and its upright corner (0, 0) comes from
            // stored (0, 1), the bottom left.
            return {y, h - 1 - x};
        case ORIENTATION_RIGHTBOT:
            return {w - 1 - y, h - 1 - x};
        default: // ORIENTATION_LEFTBOT
            return {w - 1 - y, x};
        }
    };

    FastBitmap color(outW, outH, FastBitmap::Uninitialized{});
    std::vector<std::uint8_t> alpha(picture.alpha.empty() ? 0 : picture.alpha.size());
    for (int y = 0; y < outH; ++y) {
        std::uint8_t* dst = color.row(y);
        for (int x = 0; x < outW; ++x, dst += 3) {
            const auto [sx, sy] = source(x, y);
            const std::uint8_t* src = picture.color.row(sy) + 3 * sx;
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            if (!alpha.empty()) {
                alpha[std::size_t(y) * outW + x] = picture.alpha[std::size_t(sy) * w + sx];
            }
        }
    }
    // Replaced only now, because the loop still reads the stored pixels.
    picture.color = std::move(color);
    picture.alpha = std::move(alpha);
    if (transposed) {
        std::swap(picture.xResolution, picture.yResolution);
    }
}

} // namespace lumigraf::tiff
