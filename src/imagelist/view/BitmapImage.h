#pragma once

#include "platform/FastBitmap.h"

#include <QImage>

namespace lumigraf::imagelist {

// A QImage over the bitmap's own pixels, valid while the bitmap lives unchanged.
QImage imageView(const FastBitmap& bitmap);

} // namespace lumigraf::imagelist
