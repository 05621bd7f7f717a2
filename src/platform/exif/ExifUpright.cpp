#include "../Error.h"
#include "Exif.h"
#include "Exiv2Support.h"
#include "Thumbnail.h"

namespace lumigraf {

namespace {

// Sets a tag only where the block has it already: a block without pixel sizes or an
// orientation stays without them.
template <typename Value> void setIfPresent(Exiv2::ExifData& data, const char* key, Value value) {
    const auto it = data.findKey(Exiv2::ExifKey(key));
    if (it != data.end()) {
        it->setValue(std::to_string(value));
    }
}

} // namespace

Bytes uprightExif(ByteView sourceExif, const FastBitmap& image) {
    if (sourceExif.empty()) {
        return {};
    }
    exif::muteExiv2();
    Exiv2::ExifData data;
    Exiv2::ByteOrder order = Exiv2::littleEndian;
    try {
        order = Exiv2::ExifParser::decode(data, sourceExif.data(),
                                          static_cast<std::uint32_t>(sourceExif.size()));
    } catch (const Exiv2::AnyError&) {
        return {}; // an unreadable block is not carried into the new file
    } catch (const std::exception&) {
        return {};
    }
    if (data.empty()) {
        return {};
    }
    try {
        setIfPresent(data, "Exif.Image.Orientation", 1);
        setIfPresent(data, "Exif.Photo.PixelXDimension", image.width());
        setIfPresent(data, "Exif.Photo.PixelYDimension", image.height());
        Exiv2::ExifThumb thumb(data);
        thumb.erase();
        if (!image.empty()) {
            const Bytes jpeg = exif::thumbnailJpeg(image);
            const Exiv2::URational dpi(72, 1);
            thumb.setJpegThumbnail(jpeg.data(), static_cast<long>(jpeg.size()), dpi, dpi, 2);
        }
        return exif::encodeExifToFit(data, order);
    } catch (const Exiv2::AnyError& e) {
        throw Error(std::string("cannot write the EXIF data: ") + e.what());
    }
}

} // namespace lumigraf
