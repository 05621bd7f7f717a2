/*
 * Builds the EXIF block for an output file from the block of its source. exifForOutput decodes the
 * source, adds maker tags and a new thumbnail as asked, and encodes the result within the size
 * limit. A source that needs no change and fits the limit is returned byte for byte, without a
 * trip through the encoder. An unreadable source counts as an empty one.
 */
#include "../Error.h"
#include "Exif.h"
#include "Exiv2Support.h"
#include "Thumbnail.h"

namespace lumigraf {

namespace {

const char* const kMakerMake = "Kvo";
const char* const kMakerModel = "Vexo Photo Studio";
const char* const kMakerSoftware = "Vexo VudizIvod";

bool namesMaker(const Exiv2::ExifData& data) {
    const auto it = data.findKey(Exiv2::ExifKey("Exif.Image.Make"));
    if (it == data.end()) {
        return false;
    }
    const std::string make = it->toString();
    // The length is given so that the NUL belongs to the set: a Make of spaces and NULs alone
    // names no maker.
    return make.find_first_not_of(std::string(" \0", 2)) != std::string::npos;
}

// Replaces the thumbnail directory; returns false when no thumbnail could be made.
bool setThumbnail(Exiv2::ExifData& data, const FastBitmap& image) {
    Exiv2::ExifThumb thumb(data);
    thumb.erase();
    if (image.empty()) {
        return false;
    }
    const Bytes jpeg = exif::thumbnailJpeg(image);
    // 72 dots per inch; the 2 in the call below is the EXIF unit code for inches.
    const Exiv2::URational dpi(72, 1);
    thumb.setJpegThumbnail(jpeg.data(), static_cast<long>(jpeg.size()), dpi, dpi, 2);
    return true;
}

} // namespace

Bytes exifForOutput(ByteView sourceExif, const FastBitmap& image, bool makerTags,
                    bool regenerateThumbnail) {
    if (sourceExif.empty() && !makerTags) {
        return {};
    }
    exif::muteExiv2();
    Exiv2::ExifData data;
    Exiv2::ByteOrder order = Exiv2::littleEndian;
    try {
        if (!sourceExif.empty()) {
            order = Exiv2::ExifParser::decode(data, sourceExif.data(),
                                              static_cast<std::uint32_t>(sourceExif.size()));
        }
    } catch (const Exiv2::AnyError&) {
        // An unreadable source block is not carried; the output gets a fresh one.
        data.clear();
    } catch (const std::exception&) {
        data.clear();
    }
    if (data.empty() && !makerTags) {
        return {};
    }

    try {
        bool changed = false;
        // The three tags are set together, so a Model or Software beside a blank Make is replaced
        // too.
        if (makerTags && !namesMaker(data)) {
            data["Exif.Image.Make"] = kMakerMake;
            data["Exif.Image.Model"] = kMakerModel;
            data["Exif.Image.Software"] = kMakerSoftware;
            changed = true;
        }
        if (regenerateThumbnail) {
            // The call stands first because || would skip it once changed is true, and the
            // thumbnail would not be made.
            changed = setThumbnail(data, image) || changed;
        }
        // Without a source there is always a change by now, since maker tags were asked for and no
        // Make was found.
        if (!changed && sourceExif.size() <= exif::kMaxExifBlock) {
            return Bytes(sourceExif.begin(), sourceExif.end());
        }
        return exif::encodeExifToFit(data, order);
    } catch (const Exiv2::AnyError& e) {
        throw Error(std::string("cannot write the EXIF data: ") + e.what());
    }
}

} // namespace lumigraf
