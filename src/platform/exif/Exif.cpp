/*
 * Reads EXIF metadata through Exiv2 in two separate ways. parseExif decodes a bare block into a
 * TMyExif: readFields asks FieldReader for tags by number, and FieldReader finds them with findTag
 * and converts them, giving an empty or zero value for an absent tag. extractExifBlock opens a
 * whole file held in memory, drops the tags that describe a TIFF's own storage and encodes the
 * rest as a new block. An Exiv2 error ends the work early: the first then returns the fields
 * filled so far, the second an empty block.
 */
#include "Exif.h"

#include "Exiv2Support.h"

#include <cstring>

namespace lumigraf {

namespace {

std::string trimTrailing(std::string text, const char* characters) {
    const std::size_t end = text.find_last_not_of(characters);
    // npos means that no character is to be kept, or that the text is empty, so everything goes.
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

// Writes one code point as one to four bytes: the lead byte tells the length and each further byte
// carries six bits. U+20AC takes the third branch and gives E2 82 AC. The code must not be a
// surrogate or lie above U+10FFFF; utf16ToUtf8 sees to both.
void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16 in the given byte order (a byte-order mark overrides it); unpaired
// surrogates become U+FFFD.
std::string utf16ToUtf8(const std::uint8_t* data, std::size_t size, bool bigEndian) {
    std::size_t i = 0;
    if (size >= 2 &&
        ((data[0] == 0xFE && data[1] == 0xFF) || (data[0] == 0xFF && data[1] == 0xFE))) {
        bigEndian = data[0] == 0xFE;
        // The mark is skipped, so it does not show up in the text.
        i = 2;
    }
    auto unit = [&](std::size_t at) -> std::uint32_t {
        return bigEndian ? (data[at] << 8 | data[at + 1]) : (data[at + 1] << 8 | data[at]);
    };
    std::string out;
    // Stops when fewer than two bytes remain, so an odd last byte is dropped.
    for (; i + 1 < size; i += 2) {
        std::uint32_t code = unit(i);
        // The pair is joined only when the second unit is there in full; a high surrogate at the
        // very end falls through to the next branch and is replaced.
        if (code >= 0xD800 && code < 0xDC00 && i + 3 < size) {
            const std::uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                // Each half gives ten bits above 0x10000: D83D DE00 becomes 0x10000 + 0xF400 +
                // 0x200 = U+1F600. The extra step of i then passes over the low half.
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            } else {
                // Only the high half is replaced. The unit after it is read again by itself in the
                // next round, so an ordinary character there is kept.
                code = 0xFFFD;
            }
        } else if (code >= 0xD800 && code < 0xE000) {
            code = 0xFFFD;
        }
        appendUtf8(out, code);
    }
    return out;
}

// UserComment starts with eight bytes naming its character code.
std::string userComment(const Exiv2::Value& value, Exiv2::ByteOrder order) {
    const long size = value.size();
    // With eight bytes or less there is a character code at most and no text.
    if (size <= 8) {
        return {};
    }
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(size));
    const long copied = value.copy(raw.data(), order);
    // Keeps just the bytes that were really copied; a negative count becomes 0 and then counts as
    // no comment below.
    raw.resize(static_cast<std::size_t>(std::clamp(copied, 0L, size)));
    if (raw.size() <= 8) {
        return {};
    }
    std::string text;
    // UTF-16 text is read in the byte order of the block unless it brings its own mark. With
    // another character code the bytes after the first eight are taken over unconverted.
    if (std::memcmp(raw.data(), "UNICODE\0", 8) == 0) {
        text = utf16ToUtf8(raw.data() + 8, raw.size() - 8, order == Exiv2::bigEndian);
    } else {
        text.assign(raw.begin() + 8, raw.end());
    }
    return trimTrailing(std::move(text), std::string("\0 ", 2).c_str());
}

// Looks a tag up where it belongs and, failing that, in the other main directory,
// since some writers put Exif tags in the first directory or the reverse.
const Exiv2::Exifdatum* findTag(const Exiv2::ExifData& data, std::uint16_t tag) {
    // Image is tried first, so its value wins when both directories hold the tag. The returned
    // pointer leads into data and lasts only while that entry does.
    for (const char* group : {"Image", "Photo"}) {
        const auto it = data.findKey(Exiv2::ExifKey(tag, group));
        if (it != data.end()) {
            return &*it;
        }
    }
    return nullptr;
}

// Converts single tags of decoded data. It holds a reference, so the data must outlive the reader.
// The byte order serves comment() alone, which decodes raw bytes.
class FieldReader {
public:
    FieldReader(const Exiv2::ExifData& data, Exiv2::ByteOrder order)
        : m_data(data), m_order(order) {}

    std::string text(std::uint16_t tag) const {
        const Exiv2::Exifdatum* datum = findTag(m_data, tag);
        if (!datum || datum->size() == 0) {
            return {};
        }
        // A text value keeps its terminating NUL and whatever padding follows it.
        std::string value = datum->toString();
        return trimTrailing(std::move(value), std::string("\0", 1).c_str());
    }

    double number(std::uint16_t tag) const {
        const Exiv2::Exifdatum* datum = findTag(m_data, tag);
        if (!datum || datum->count() == 0) {
            return 0;
        }
        switch (datum->typeId()) {
        case Exiv2::unsignedRational:
        case Exiv2::signedRational: {
            const Exiv2::Rational r = datum->toRational(0);
            // The cast comes before the division, which would otherwise drop the fraction: 1/125
            // gives 0.008, not 0. A zero denominator counts as no value.
            return r.second == 0 ? 0.0 : static_cast<double>(r.first) / r.second;
        }
        case Exiv2::tiffFloat:
        case Exiv2::tiffDouble:
            return datum->toFloat(0);
        default:
            return static_cast<double>(datum->toLong(0));
        }
    }

    std::int32_t integer(std::uint16_t tag) const {
        const Exiv2::Exifdatum* datum = findTag(m_data, tag);
        return datum && datum->count() > 0 ? static_cast<std::int32_t>(datum->toLong(0)) : 0;
    }

    std::string comment(std::uint16_t tag) const {
        const Exiv2::Exifdatum* datum = findTag(m_data, tag);
        return datum ? userComment(datum->value(), m_order) : std::string();
    }

private:
    const Exiv2::ExifData& m_data;
    Exiv2::ByteOrder m_order;
};

// The fields are set one after another, so an exception from a conversion leaves the earlier ones
// filled and the later ones at their defaults. Width and Height are not read here; ReadExifRecord
// takes them from the picture.
void readFields(const FieldReader& in, TMyExif& r) {
    r.Make = in.text(271);
    r.Model = in.text(272);
    r.Software = in.text(305);
    r.Copyright = in.text(33432);
    r.Artist = in.text(315);
    r.ImageDescription = in.text(270);
    r.DateTime = in.text(306);
    r.DateTimeOriginal = in.text(36867);
    r.DateTimeDigitized = in.text(36868);
    r.ShutterSpeedValue = in.number(37377);
    r.FNumber = in.number(33437);
    r.FNumberCopy = r.FNumber;
    r.FocalLength = in.number(37386);
    r.ExposureTime = in.number(33434);
    r.ExposureTimeCopy = r.ExposureTime;
    r.UserComment = in.comment(37510);
    r.Orientation = in.integer(274);
    r.ExposureProgram = in.integer(34850);
    r.ApertureValue = in.number(37378);
    r.MaxApertureValue = in.number(37381);
    r.CompressedBitsPerPixel = in.number(37122);
    r.ISOSpeed = in.integer(34855);
    r.XResolution = in.number(282);
    r.YResolution = in.number(283);
    r.MeteringMode = in.integer(37383);
    r.LightSource = in.integer(37384);
    r.Flash = in.integer(37385);
}

// Tags that describe how a TIFF stores its own pixels, or that carry other
// metadata blocks; none of them belongs in the EXIF block of another file.
constexpr const char* kTiffStructureKeys[] = {
    "Exif.Image.NewSubfileType",
    "Exif.Image.SubfileType",
    "Exif.Image.ImageWidth",
    "Exif.Image.ImageLength",
    "Exif.Image.BitsPerSample",
    "Exif.Image.Compression",
    "Exif.Image.PhotometricInterpretation",
    "Exif.Image.FillOrder",
    "Exif.Image.StripOffsets",
    "Exif.Image.SamplesPerPixel",
    "Exif.Image.RowsPerStrip",
    "Exif.Image.StripByteCounts",
    "Exif.Image.PlanarConfiguration",
    "Exif.Image.Predictor",
    "Exif.Image.ColorMap",
    "Exif.Image.TileWidth",
    "Exif.Image.TileLength",
    "Exif.Image.TileOffsets",
    "Exif.Image.TileByteCounts",
    "Exif.Image.SubIFDs",
    "Exif.Image.ExtraSamples",
    "Exif.Image.SampleFormat",
    "Exif.Image.T4Options",
    "Exif.Image.T6Options",
    "Exif.Image.XMLPacket",
    "Exif.Image.IPTCNAA",
    "Exif.Image.ImageResources",
    "Exif.Image.InterColorProfile",
};

// Each key is looked up afresh, because erasing an entry invalidates the iterator to it. Absent
// keys are passed over.
void removeTiffStructure(Exiv2::ExifData& data) {
    for (const char* key : kTiffStructureKeys) {
        const auto it = data.findKey(Exiv2::ExifKey(key));
        if (it != data.end()) {
            data.erase(it);
        }
    }
}

} // namespace

TMyExif parseExif(ByteView exifBlock) {
    // Declared outside the try block, so that fields filled before an exception are still
    // returned.
    TMyExif record;
    if (exifBlock.empty()) {
        return record;
    }
    exif::muteExiv2();
    try {
        Exiv2::ExifData data;
        const Exiv2::ByteOrder order = Exiv2::ExifParser::decode(
            data, exifBlock.data(), static_cast<std::uint32_t>(exifBlock.size()));
        readFields(FieldReader(data, order), record);
    } catch (const Exiv2::AnyError&) {
        // A damaged block gives what was read before the damage.
    } catch (const std::exception&) {
    }
    return record;
}

Bytes extractExifBlock(ByteView fileData) {
    if (fileData.empty()) {
        return {};
    }
    exif::muteExiv2();
    try {
        const Exiv2::Image::AutoPtr image =
            Exiv2::ImageFactory::open(fileData.data(), static_cast<long>(fileData.size()));
        if (!image.get()) {
            return {};
        }
        image->readMetadata();
        Exiv2::ExifData data = image->exifData();
        removeTiffStructure(data);
        // Tested after the removal: a TIFF that held nothing but structure tags yields no block at
        // all.
        if (data.empty()) {
            return {};
        }
        // Encodes in the byte order that the file itself used.
        return exif::encodeExif(data, image->byteOrder());
    } catch (const Exiv2::AnyError&) {
        return {};
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace lumigraf
