#include "BitmapImage.h"

namespace lumigraf::imagelist {

QImage imageView(const FastBitmap& bitmap) {
    if (bitmap.empty()) {
        return {};
    }
    // Blue, green, red bytes in memory order, rows padded to four bytes: exactly the
    // bitmap's layout, so nothing is copied.
    return QImage(bitmap.bits(), bitmap.width(), bitmap.height(),
                  static_cast<qsizetype>(bitmap.stride()), QImage::Format_BGR888);
}

} // namespace lumigraf::imagelist
