#pragma once

#include "platform/Codec.h"
#include "platform/FastBitmap.h"
#include "platform/Picture.h"

namespace lumigraf {

// The Orientation tag (274) of IFD0 of an EXIF block (TIFF-structured, without
// "Exif\0\0"): 1 to 8, or 1 when the block has none or it is damaged.
int exifOrientation(ByteView exifBlock);

// Sets an Orientation tag present in IFD0 to 1 (upright as stored), in place. A
// block without the tag is left alone: a missing tag already means upright.
void setExifOrientationUpright(Bytes& exifBlock);

// The picture as it is to be shown: stored pixels turned and mirrored by an
// Orientation value 2 to 8; other values return it unchanged.
FastBitmap orientedBitmap(FastBitmap stored, int orientation);

// The Orientation a loaded picture still needs to be shown as the camera meant it:
// its EXIF value, or 1 when its reader turned it upright already (TIFF, camera raw).
int displayOrientation(const Picture& picture);

// Turns the picture's colour and transparency by displayOrientation in place.
void orientPicture(Picture& picture);
// The same by a given Orientation value (2 to 8; others leave it as it is).
void orientPicture(Picture& picture, int orientation);

} // namespace lumigraf
