/*
 * Crops and resizes the working picture. Both Apply methods take the picture by value and hand
 * back either that same picture, when there is nothing to do, or a new bitmap. Pixel sizes in the
 * settings belong to the full-size picture and are multiplied by the context's scales, while
 * percentages are taken of the picture at hand. For a resize, followPanel stores either pixels or
 * percentages, and Apply later decides by which of them is set.
 */
#include "SimpleLayers.h"

#include "platform/Limits.h"
#include "platform/resample/Resample.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace lumigraf {

namespace {

// A box of the resize panel read as an integer; `fallback` when it does not parse.
long long parsedOr(const std::string& text, long long fallback) {
    // from_chars skips no spaces, hence the loop, and the whole rest must be a number: " 300"
    // gives 300, while "300px", "300 " and an empty box give the fallback.
    long long value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    while (begin < end && *begin == ' ') {
        ++begin;
    }
    const auto [stop, error] = std::from_chars(begin, end, value);
    return error == std::errc() && stop == end ? value : fallback;
}

} // namespace

CropEdges cropEdges(const TCropSettings& s, int width, int height, double scaleX, double scaleY) {
    // The scales are left out, since a percentage already follows the picture's size. Halves go to
    // the even side: 25 percent of 810 is 202.5, which becomes 202.
    if (s.PercentMode) {
        return {roundEven(s.LeftPercent / 100 * width), roundEven(s.TopPercent / 100 * height),
                roundEven(s.RightPercent / 100 * width), roundEven(s.BottomPercent / 100 * height)};
    }
    if (scaleX != 1 || scaleY != 1) {
        return {roundEven(scaleX * s.LeftPixel), roundEven(scaleY * s.TopPixel),
                roundEven(scaleX * s.RightPixel), roundEven(scaleY * s.BottomPixel)};
    }
    return {s.LeftPixel, s.TopPixel, s.RightPixel, s.BottomPixel};
}

FastBitmap TCropLayer::Apply(FastBitmap target, const RenderContext& context) const {
    const auto [left, top, right, bottom] =
        cropEdges(Settings, target.width(), target.height(), context.scaleX, context.scaleY);
    if (!context.cropActive) {
        return target;
    }
    const long long cutWidth = std::llabs(right - left);
    const long long cutHeight = std::llabs(bottom - top);
    // An empty rectangle would leave no picture at all: keep the picture whole.
    if (cutWidth == 0 || cutHeight == 0) {
        return target;
    }
    // Parts of the rectangle outside the picture stay black.
    FastBitmap cut(static_cast<int>(std::min<long long>(cutWidth, kMaxDimension + 1LL)),
                   static_cast<int>(std::min<long long>(cutHeight, kMaxDimension + 1LL)));
    // Draws only when the rectangle overlaps the picture. A left of -50 with a width of 50 ends at
    // column 0 and touches nothing, so the cut stays black.
    if (left > -cutWidth && top > -cutHeight && left < target.width() && top < target.height()) {
        target.drawPartTo(cut, 0, 0, cut.width(), cut.height(), static_cast<int>(left),
                          static_cast<int>(top));
    }
    return cut;
}

void TResizeLayer::followPanel(const ResizePanelState& panel) {
    if (panel.pixelMode) {
        // The boxes hold 0..8888 and 0..6666; what does not parse keeps the side.
        Settings.NewWidth = static_cast<std::int32_t>(
            std::clamp<long long>(parsedOr(panel.widthText, 0), 0, kMaxResizeWidth));
        Settings.NewHeight = static_cast<std::int32_t>(
            std::clamp<long long>(parsedOr(panel.heightText, 0), 0, kMaxResizeHeight));
        // Must be cleared: Apply prefers percentages as soon as one is set, so old ones would
        // override the typed pixels.
        WidthPercent.reset();
        HeightPercent.reset();
    } else {
        // -1 marks percentage mode in the record; Apply takes only sizes above 0 as pixels.
        Settings.NewWidth = -1;
        Settings.NewHeight = -1;
        WidthPercent = panel.widthPercent;
        HeightPercent = panel.heightPercent;
    }
}

FastBitmap TResizeLayer::Apply(FastBitmap target, const RenderContext& context) const {
    const int width = target.width();
    const int height = target.height();
    if (width == 0 || height == 0) {
        return target;
    }
    long long w = width;
    long long h = height;
    // One percentage is enough to choose this branch; a missing one counts as 100.
    if (WidthPercent || HeightPercent) {
        w = roundEven(WidthPercent.value_or(100) / 100 * width);
        h = roundEven(HeightPercent.value_or(100) / 100 * height);
    } else {
        // Each side is scaled alone, with no aspect ratio restored: a NewWidth of 800 at scale
        // 0.25 gives 200, and an unset height stays as it is.
        if (Settings.NewWidth > 0) {
            w = roundEven(Settings.NewWidth * context.scaleX);
        }
        if (Settings.NewHeight > 0) {
            h = roundEven(Settings.NewHeight * context.scaleY);
        }
    }
    // A side that rounds to nothing keeps its old length: 1 percent of 40 is 0.4, rounds to 0 and
    // so stays 40.
    if (w == 0) {
        w = width;
    }
    if (h == 0) {
        h = height;
    }
    if (w == width && h == height) {
        return target;
    }
    // Filters 1 and 2 are not run for a side of one pixel or less; the picture comes back
    // unchanged. Filter 0 goes on.
    if (Settings.Filter != 0 && (w <= 1 || h <= 1)) {
        return target;
    }
    // Negative sizes (a typed "-300") and absurd ones are refused by the bitmap.
    FastBitmap resized(static_cast<int>(std::clamp<long long>(w, -1, kMaxDimension + 1LL)),
                       static_cast<int>(std::clamp<long long>(h, -1, kMaxDimension + 1LL)),
                       FastBitmap::Uninitialized{});
    // Filter 0 takes the default branch, the same resampleTo that stretched() uses for watermarks.
    switch (Settings.Filter) {
    case 1:
        resampleInto(target, resized, ResampleFilter::Lanczos3);
        break;
    case 2:
        resampleInto(target, resized, ResampleFilter::Box);
        break;
    default:
        target.resampleTo(resized);
        break;
    }
    return resized;
}

} // namespace lumigraf
