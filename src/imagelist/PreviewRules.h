#pragma once

#include "Thumbnail.h"
#include "platform/FastBitmap.h"
#include "platform/Picture.h"

#include <string_view>

namespace lumigraf::imagelist {

// The preview of the current picture.
inline constexpr int kPreviewWidth = 297;
inline constexpr int kPreviewHeight = 234;

// The size the preview shows a picture at: shrunk to fit keeping its aspect ratio when
// larger than the view, its own size otherwise.
FittedSize shrinkToFit(int width, int height, int viewWidth, int viewHeight);

// Where an animation frame of width x height goes in a viewWidth x viewHeight view:
// stretched into the centred rectangle [left, right) x [top, bottom) that keeps its
// aspect ratio when it is larger than the view, else drawn unscaled at (x, y).
struct LetterboxPlacement {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool stretch = false;
    int x = 0;
    int y = 0;
};
LetterboxPlacement letterbox(int width, int height, int viewWidth, int viewHeight);

// A frame letterboxed on black into a viewWidth x viewHeight bitmap.
FastBitmap letterboxed(const FastBitmap& frame, int viewWidth, int viewHeight);

// The bits per pixel the current picture is stored with, as one of 1, 4, 8, 16, 24,
// 32, or 0 for a depth none of those describes. GIF pictures are shown from a 24-bit
// copy and count as 24.
int bitDepthOf(const Picture& picture, std::string_view extension);
// 0 for 1 and 4 bits, 1 for 8, 2 for 16, 3 for 24, 4 for 32; -1 for 0 (keep the old code).
int bitDepthCode(int depth);

// How long an animation frame stays, in milliseconds. A delay under 2 hundredths,
// which many GIFs carry meaning "as fast as you like", shows for 100 ms as browsers do.
int frameDelayMs(const FrameControl& control);

} // namespace lumigraf::imagelist
