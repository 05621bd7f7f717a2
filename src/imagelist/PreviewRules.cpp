/*
 * Works out how the preview shows a picture and holds no state. shrinkToFit gives the size of a
 * still picture, while letterboxed draws an animation frame at the place letterbox computes for
 * it. Two small mappings turn a stored pixel format first into a display depth and then into a
 * code. GIF delays, counted in hundredths of a second, become milliseconds.
 */
#include "PreviewRules.h"

#include "platform/resample/Resample.h"

#include <cmath>

namespace lumigraf::imagelist {

namespace {

// Exact halves go to the even neighbour under the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int roundEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

FittedSize shrinkToFit(int width, int height, int viewWidth, int viewHeight) {
    if (width > viewWidth || height > viewHeight) {
        return fitInto(width, height, viewWidth, viewHeight);
    }
    return {width, height};
}

// Fits by height first, then by width. For 400 x 300 in 297 x 234, w starts at 312, is cut to 297,
// and h becomes 222.75; the rectangle is then left 0, right 297, top 5, bottom 228.
LetterboxPlacement letterbox(int width, int height, int viewWidth, int viewHeight) {
    LetterboxPlacement placement;
    if (width < 1 || height < 1) {
        return placement;
    }
    const double aspect = static_cast<double>(width) / height;
    double w = viewHeight * aspect;
    double h = w / aspect;
    if (w > viewWidth) {
        w = viewWidth;
        h = w / aspect;
    }
    // In a positive view, only floating-point error in the division can lift h above viewHeight
    // here.
    if (viewHeight < h) {
        h = viewHeight;
        w = h * aspect;
    }
    placement.left = viewWidth > w ? roundEven(viewWidth - w) / 2 : 0;
    placement.right = placement.left + roundEven(w);
    placement.top = viewHeight > h ? roundEven(viewHeight - h) / 2 : 0;
    placement.bottom = placement.top + roundEven(h);
    placement.stretch = width > viewWidth || height > viewHeight;
    placement.x = viewWidth / 2 - width / 2;
    placement.y = viewHeight / 2 - height / 2;
    return placement;
}

FastBitmap letterboxed(const FastBitmap& frame, int viewWidth, int viewHeight) {
    FastBitmap view(viewWidth, viewHeight);
    if (frame.empty() || view.empty()) {
        return view;
    }
    const LetterboxPlacement p = letterbox(frame.width(), frame.height(), viewWidth, viewHeight);
    if (!p.stretch) {
        frame.drawTo(view, p.x, p.y);
        return view;
    }
    const int width = p.right - p.left;
    const int height = p.bottom - p.top;
    if (width > 0 && height > 0) {
        resampled(frame, width, height, ResampleFilter::Nearest).drawTo(view, p.left, p.top);
    }
    return view;
}

int bitDepthOf(const Picture& picture, std::string_view extension) {
    // Tested before the stored depth, and matched exactly: lower case, without a dot.
    if (extension == "gif") {
        return 24;
    }
    switch (picture.bitsPerPixel) {
    case 1:
        return 1;
    case 2:
    case 4:
        return 4;
    case 8:
        return 8;
    case 15:
    case 16:
        return 16;
    case 24:
    case 48:
        return 24; // 16 bits a channel are shown from 8
    case 32:
    case 64:
        return 32;
    default:
        return 0;
    }
}

int bitDepthCode(int depth) {
    switch (depth) {
    case 1:
    case 4:
        return 0;
    case 8:
        return 1;
    case 16:
        return 2;
    case 24:
        return 3;
    case 32:
        return 4;
    default:
        return -1;
    }
}

int frameDelayMs(const FrameControl& control) {
    // A delay of 1 gives 100 ms, 2 gives 20 ms.
    return control.delay < 2 ? 100 : control.delay * 10;
}

} // namespace lumigraf::imagelist
