#pragma once

#include "../Codec.h"
#include "../FastBitmap.h"

namespace lumigraf::exif {

inline constexpr int kThumbnailWidth = 160;

// Scales image to width x height by averaging, for each thumbnail pixel, up to
// 8 x 8 source pixels spread evenly over the area it covers: all of them when the
// area is that small, an even sample of a larger one. A 12-megapixel photograph
// thus costs a few hundred thousand reads, not twelve million.
FastBitmap reduceForThumbnail(const FastBitmap& image, int width, int height);

// The EXIF thumbnail of image as JPEG data: 160 pixels wide, height in proportion.
Bytes thumbnailJpeg(const FastBitmap& image);

} // namespace lumigraf::exif
