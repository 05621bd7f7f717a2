/*
 * Finds the Orientation value in the raw bytes of an EXIF block and turns pixels by it.
 * orientationValue walks the TIFF header and the first directory; exifOrientation reads the bytes
 * it points to, and setExifOrientationUpright overwrites them. orientPicture sends a picture's
 * transparency and colour through orientedBitmap with one and the same value. Turning the pixels
 * leaves the tag in the block as it was, so a caller that keeps the block has to make the tag
 * upright too, or the picture may be turned again later.
 */
#include "ExifOrientation.h"

#include <cstdint>

namespace lumigraf {

namespace {

constexpr std::uint16_t kOrientationTag = 274;

// Where the Orientation value of IFD0 lies. The standard says SHORT, but writers
// also store it as BYTE or LONG (or a signed type): it is read and rewritten in the
// width it was stored in.
struct OrientationValue {
    // Offset 0 can stand for none, since a value found lies at 18 or beyond: 8 bytes of header, 2
    // of entry count and 8 into the entry.
    std::size_t at = 0; // offset of the value in the block; 0: none
    std::size_t width = 0;
    bool bigEndian = false;
};

// Gives 0 for types that cannot hold an orientation; the search then passes over the entry.
std::size_t valueWidth(std::uint32_t type) {
    switch (type) {
    case 1: // BYTE
    case 6: // SBYTE
        return 1;
    case 3: // SHORT
    case 8: // SSHORT
        return 2;
    case 4: // LONG
    case 9: // SLONG
        return 4;
    default:
        return 0;
    }
}

OrientationValue orientationValue(ByteView block) {
    OrientationValue value;
    // The header takes eight bytes: byte-order mark, the number 42 and the offset of the first
    // directory.
    if (block.size() < 8) {
        return value;
    }
    if (block[0] == 'I' && block[1] == 'I') {
        value.bigEndian = false;
    } else if (block[0] == 'M' && block[1] == 'M') {
        value.bigEndian = true;
    } else {
        return value;
    }
    const bool big = value.bigEndian;
    const auto u16 = [&](std::size_t at) -> std::uint32_t {
        return big ? (std::uint32_t(block[at]) << 8) | block[at + 1]
                   : (std::uint32_t(block[at + 1]) << 8) | block[at];
    };
    const auto u32 = [&](std::size_t at) -> std::uint32_t {
        return big ? (u16(at) << 16) | u16(at + 2) : (u16(at + 2) << 16) | u16(at);
    };
    // 42 is read in the order just chosen, so a mark that contradicts the data shows up here: the
    // bytes 2A 00 read as big-endian give 10752.
    if (u16(2) != 42) {
        return value;
    }
    const std::size_t ifd = u32(4);
    // A directory cannot begin inside the header, and its two-byte entry count must lie within the
    // block.
    if (ifd + 2 > block.size() || ifd < 8) {
        return value;
    }
    const std::size_t count = u16(ifd);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = ifd + 2 + 12 * i;
        // The count comes from the block and may promise more entries than follow, so each entry's
        // twelve bytes are checked before they are read.
        if (entry + 12 > block.size()) {
            return value;
        }
        // An entry holds the tag at 0, the type at 2, the count at 4 and the value at 8.
        const std::size_t width = valueWidth(u16(entry + 2));
        if (u16(entry) == kOrientationTag && width != 0 && u32(entry + 4) >= 1) {
            value.at = entry + 8; // one value of four bytes or less lies in the entry
            value.width = width;
            return value;
        }
    }
    return value;
}

} // namespace

int exifOrientation(ByteView exifBlock) {
    const OrientationValue value = orientationValue(exifBlock);
    if (value.at == 0) {
        return 1;
    }
    std::uint32_t number = 0;
    for (std::size_t i = 0; i < value.width; ++i) {
        // Goes from the most significant byte to the least in either order. A little-endian SHORT
        // 06 00 is read from its second byte: 0, then 0 * 256 + 6 = 6.
        const std::size_t byte = value.bigEndian ? i : value.width - 1 - i;
        number = (number << 8) | exifBlock[value.at + byte];
    }
    // Values outside 1 to 8 count as upright. Signed types need no case of their own, as a
    // negative byte reads as 128 or more.
    return number >= 1 && number <= 8 ? static_cast<int>(number) : 1;
}

void setExifOrientationUpright(Bytes& exifBlock) {
    const OrientationValue value = orientationValue(exifBlock);
    if (value.at == 0) {
        return;
    }
    // The whole stored width is cleared first, so that no old byte remains beside the 1. Type,
    // count and block size stay as they are.
    for (std::size_t i = 0; i < value.width; ++i) {
        exifBlock[value.at + i] = 0;
    }
    // The least significant byte comes last in big-endian order: a LONG gets its 1 at offset 3
    // there, and at offset 0 in little-endian order.
    exifBlock[value.at + (value.bigEndian ? value.width - 1 : 0)] = 1;
}

FastBitmap orientedBitmap(FastBitmap stored, int orientation) {
    if (orientation < 2 || orientation > 8 || stored.empty()) {
        return stored;
    }
    const int w = stored.width();
    const int h = stored.height();
    // Values 5 to 8 swap the sides.
    const bool transposed = orientation >= 5;
    // The pixels may start uninitialized because the loop below writes each of them once.
    FastBitmap out(transposed ? h : w, transposed ? w : h, FastBitmap::Uninitialized{});
    const int ow = out.width();
    const int oh = out.height();
    // Runs over the target and looks up the source pixel for each place. With a 3 by 2 source and
    // orientation 6 the target is 2 by 3: its top left pixel comes from (0, 1), the bottom left of
    // the source, and its top right from (0, 0).
    for (int y = 0; y < oh; ++y) {
        std::uint8_t* dst = out.row(y);
        for (int x = 0; x < ow; ++x) {
            int sx = x;
            int sy = y;
            switch (orientation) {
            case 2: // mirrored left to right
                sx = w - 1 - x;
                break;
            case 3: // upside down
                sx = w - 1 - x;
                sy = h - 1 - y;
                break;
            case 4: // mirrored top to bottom
                sy = h - 1 - y;
                break;
            case 5: // transposed
                sx = y;
                sy = x;
                break;
            case 6: // to be turned clockwise
                sx = y;
                sy = h - 1 - x;
                break;
            case 7: // transversed
                sx = w - 1 - y;
                sy = h - 1 - x;
                break;
            default: // 8: to be turned counter-clockwise
                sx = w - 1 - y;
                sy = x;
                break;
            }
            const std::uint8_t* src = stored.row(sy) + 3 * sx;
            dst[3 * x] = src[0];
            dst[3 * x + 1] = src[1];
            dst[3 * x + 2] = src[2];
        }
    }
    return out;
}

int displayOrientation(const Picture& picture) {
    if (picture.format == "TIFF" || picture.format == "RAW") {
        return 1;
    }
    return exifOrientation(picture.exif);
}

void orientPicture(Picture& picture) {
    orientPicture(picture, displayOrientation(picture));
}

void orientPicture(Picture& picture, int orientation) {
    if (orientation < 2 || orientation > 8 || picture.color.empty()) {
        return;
    }
    const int width = picture.color.width();
    const int height = picture.color.height();
    // Transparency of another size, such as none at all, is left alone.
    if (picture.alpha.size() ==
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        // The transparency travels as a grey picture through the same turn.
        FastBitmap alpha(width, height);
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = alpha.row(y);
            for (int x = 0; x < width; ++x) {
                const std::uint8_t a = picture.alpha[static_cast<std::size_t>(y) * width + x];
                // orientedBitmap moves three bytes per pixel, so the value is put in all three and
                // read back from the first.
                row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = a;
            }
        }
        alpha = orientedBitmap(std::move(alpha), orientation);
        for (int y = 0; y < alpha.height(); ++y) {
            const std::uint8_t* row = alpha.row(y);
            for (int x = 0; x < alpha.width(); ++x) {
                // Both forms have the same number of pixels, so the array keeps its size; only the
                // row length changes to that of the turned picture.
                picture.alpha[static_cast<std::size_t>(y) * alpha.width() + x] = row[3 * x];
            }
        }
    }
    picture.color = orientedBitmap(std::move(picture.color), orientation);
}

} // namespace lumigraf
