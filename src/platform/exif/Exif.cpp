#include "Exif.h"

namespace lumigraf {

TMyExif parseExif(ByteView) { return {}; }

TMyExif ReadExifRecord(const std::string&, const Picture& picture) {
    TMyExif record;
    record.Width = picture.width();
    record.Height = picture.height();
    return record;
}

std::string normaliseExifDate(const std::string&) { return {}; }

Bytes extractExifBlock(ByteView) { return {}; }

Bytes exifForOutput(ByteView sourceExif, const FastBitmap&, bool, bool) {
    return Bytes(sourceExif.begin(), sourceExif.end());
}

} // namespace lumigraf
