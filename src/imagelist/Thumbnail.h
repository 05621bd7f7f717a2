#pragma once

#include "platform/FastBitmap.h"
#include "platform/Picture.h"

namespace lumigraf::imagelist {

// The hidden view that loads every picture of the list shows it in this box.
inline constexpr int kViewWidth = 64;
inline constexpr int kViewHeight = 48;
// A thumbnail is the view with a frame one pixel wider each way.
inline constexpr int kThumbnailWidth = kViewWidth + 2;
inline constexpr int kThumbnailHeight = kViewHeight + 2;

// The light line along a thumbnail's right and bottom edges; Add Folder draws all but
// the first of its thumbnails with the lighter one.
inline constexpr Rgb kLightOutline{180, 180, 180};
inline constexpr Rgb kFolderLightOutline{210, 210, 210};
inline constexpr Rgb kDarkOutline{100, 100, 100};

struct FittedSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const FittedSize&, const FittedSize&) = default;
};

// A width x height picture fitted into the box keeping its aspect ratio, smaller or
// larger: the limiting side fills the box, the other is rounded to the nearest pixel
// and is at least 1.
FittedSize fitInto(int width, int height, int boxWidth, int boxHeight);

// The picture as it shows over black: colour weighted by its alpha where it has one.
FastBitmap overBlack(const Picture& picture);

// The hidden view's content: image stretched with the Bell filter to size and
// centred on a black boxWidth x boxHeight bitmap.
FastBitmap fitOnBlack(const FastBitmap& image, FittedSize size, int boxWidth, int boxHeight);

// The 66 x 50 thumbnail of a 64 x 48 view: the view at (0, 0) framed by the dark
// outline of (0, 0)-(65, 49), over the light outline of (0, 0)-(66, 50), so that a
// one-pixel light line runs along the right and bottom edges (rectangles exclude
// their right and bottom coordinates).
FastBitmap makeThumbnail(const FastBitmap& view, Rgb lightOutline);

} // namespace lumigraf::imagelist
