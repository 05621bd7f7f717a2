#pragma once

#include "platform/FastBitmap.h"
#include "platform/exif/Exif.h"

#include <functional>
#include <string>

namespace lumigraf::imagelist {

// What the list keeps of a picture when it is added or refreshed.
struct PictureSummary {
    FastBitmap view; // the picture fitted into 64 x 48 on black (Bell filter)
    int width = 0;   // size in pixels as shown, turned as the EXIF Orientation says
    int height = 0;
    TMyExif exif;
};

// Loads path and summarises it. A JPEG is decoded at a reduced size that still covers
// the view; its size and EXIF record come from its headers. Throws Error naming the
// file when it cannot be loaded.
PictureSummary summarisePicture(const std::string& path);

// How the list summarises a file; tests put a fake in its place.
using PictureSummariser = std::function<PictureSummary(const std::string& path)>;

} // namespace lumigraf::imagelist
