#include "Placement.h"

#include "BlendOps.h"
#include "Rounding.h"
#include "platform/Limits.h"

#include <algorithm>
#include <cmath>

namespace lumigraf {

namespace {

// The planes being placed: the caller's, until a rule rebuilds them.
struct Planes {
    const FastBitmap* colour;
    const FastBitmap* mask;
    FastBitmap ownColour;
    FastBitmap ownMask;

    int width() const { return colour->width(); }
    int height() const { return colour->height(); }
    bool empty() const { return colour->empty(); }
    void replace(FastBitmap newColour, FastBitmap newMask) {
        ownColour = std::move(newColour);
        ownMask = std::move(newMask);
        colour = &ownColour;
        mask = &ownMask;
    }
};

// The value of pi the placement rules turn corners with; kept as it is so that
// rotated watermarks land on the same pixels as before.
constexpr double kPlacementPi = 3.1415926;

// Shrinks the colour when it runs over the right or bottom edge: the overflowing
// length is cut and the other follows the aspect ratio. e and f receive the new size
// (0, 0 when nothing ran over).
void fitRightBottom(int width, int height, int& x, int& y, Planes& planes,
                    const FastBitmap& sourceColour, const FastBitmap& sourceMask, long long& e,
                    long long& f) {
    const int cw = planes.width();
    const int ch = planes.height();
    e = f = 0;
    if (x + cw <= width && y + ch <= height) {
        return;
    }
    const double ratio = double(cw) / ch;
    e = x + cw > width ? width - x : 0;
    f = y + ch > height ? height - y : 0;
    if ((y + ch - height) < (x + cw - width)) {
        f = roundEven(e / ratio);
    } else {
        e = roundEven(f * ratio);
    }
    if (e < 20) {
        e = 20;
        f = roundEven(20 / ratio);
    }
    if (x > width) {
        x = width - cw;
    }
    if (y > height) {
        y = static_cast<int>(height - f);
    }
    planes.replace(stretched(sourceColour, e, f), stretched(sourceMask, e, f));
}

// The same for the left and top edges; positions are compared before they are
// raised to 0.
void fitLeftTop(int& x, int& y, Planes& planes, const FastBitmap& sourceColour,
                const FastBitmap& sourceMask, long long& e, long long& f) {
    if (x >= 0 && y >= 0) {
        return;
    }
    const int cw = planes.width();
    const int ch = planes.height();
    const double ratio = ch > 0 ? double(cw) / ch : 1.0;
    e = x < 0 ? cw + x : 0;
    f = y < 0 ? ch + y : 0;
    if (x < y) {
        f = roundEven(e / ratio);
    } else {
        e = roundEven(f * ratio);
    }
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (e < 20) {
        e = 20;
        f = roundEven(20 / ratio);
    }
    planes.replace(stretched(sourceColour, e, f), stretched(sourceMask, e, f));
}

} // namespace

FastBitmap stretched(const FastBitmap& source, long long width, long long height) {
    if (width <= 0 || height <= 0 || source.empty()) {
        return {};
    }
    checkDimensions(width, height);
    FastBitmap result(static_cast<int>(width), static_cast<int>(height),
                      FastBitmap::Uninitialized{});
    source.resampleTo(result);
    return result;
}

std::pair<int, int> placeWatermark(FastBitmap& target, const FastBitmap& sourceColour,
                                   const FastBitmap& sourceMask, const FastBitmap& colour,
                                   const FastBitmap& mask, const WatermarkDrawing& drawing) {
    const int width = target.width();
    const int height = target.height();
    if (colour.empty() || target.empty()) {
        return {colour.width(), colour.height()};
    }
    Planes planes{&colour, &mask, {}, {}};
    if (drawing.tile) {
        // Tiles cover a square that covers the picture at any angle. The square is
        // read in place, never built.
        const long long side =
            roundEven(std::sqrt(double(width) * width + double(height) * height));
        checkDimensions(side, side);
        const int s = static_cast<int>(side);
        const int turnX = width / 2;
        const int turnY = height / 2;
        if (drawing.areaSource) {
            drawing.areaSource->prepare(target, {0, 0, width, height});
        }
        if (drawing.angle != 0 && drawing.angle != 360) {
            BlendRotatedTiled(colour, mask, drawing.tileSpacing, s, target, turnX, turnY,
                              drawing.alpha, drawing.angle, !drawing.draft);
        } else {
            BlendMaskedTiled(colour, mask, drawing.tileSpacing, s, target, width / 2 - s / 2,
                             height / 2 - s / 2, drawing.alpha);
        }
        return {s, s};
    }

    const long long cx0 = roundEven(width * drawing.centre.x);
    const long long cy0 = roundEven(height * drawing.centre.y);
    int x = static_cast<int>(cx0 - planes.width() / 2);
    int y = static_cast<int>(cy0 - planes.height() / 2);
    long long e = 0;
    long long f = 0;
    fitRightBottom(width, height, x, y, planes, sourceColour, sourceMask, e, f);
    if (!planes.empty()) {
        fitLeftTop(x, y, planes, sourceColour, sourceMask, e, f);
    }
    x = static_cast<int>(cx0 - planes.width() / 2);
    y = static_cast<int>(cy0 - planes.height() / 2);
    if (x + e > width) {
        x = static_cast<int>(width - e);
    }
    if (y + f > height) {
        y = static_cast<int>(height - f);
    }
    x = std::max(x, 0);
    y = std::max(y, 0);
    const int cw = planes.width();
    const int ch = planes.height();
    if (planes.empty()) {
        return {cw, ch};
    }

    if (drawing.angle == 0 || drawing.angle == 360) {
        if (drawing.areaSource) {
            drawing.areaSource->prepare(target, PixelRect{x, y, cw, ch}.clippedTo(width, height));
        }
        BlendMasked(*planes.colour, *planes.mask, target, x, y, drawing.alpha);
        return {cw, ch};
    }
    // The rotated composite turns about the colour's corner: move the corner so that
    // the block turns about its centre.
    const int cx = x + cw / 2;
    const int cy = y + ch / 2;
    const double d = PointDistance(x, y, cx, cy);
    const double a = PointAngle(x, y, cx, cy);
    const double turn = (a - drawing.angle) * kPlacementPi / 180;
    const int turnX = static_cast<int>(roundEven(cx - d * std::sin(turn)));
    const int turnY = static_cast<int>(roundEven(cy - d * std::cos(turn)));
    if (drawing.areaSource) {
        drawing.areaSource->prepare(target,
                                    RotatedBlendArea(cw, ch, target, turnX, turnY, drawing.angle));
    }
    if (drawing.draft) {
        BlendRotatedFast(*planes.colour, *planes.mask, target, turnX, turnY, drawing.alpha,
                         drawing.angle, false);
    } else {
        BlendRotatedSmooth(*planes.colour, *planes.mask, target, turnX, turnY, drawing.alpha,
                           drawing.angle, false);
    }
    return {cw, ch};
}

} // namespace lumigraf
