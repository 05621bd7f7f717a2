#include "ExifOrientation.h"

#include <cstdint>

namespace lumigraf {

namespace {

constexpr std::uint16_t kOrientationTag = 274;
constexpr std::uint16_t kShortType = 3;

// The IFD0 entry of the Orientation tag: offset of its value in the block, or 0.
std::size_t orientationValueOffset(ByteView block, bool& bigEndian) {
    if (block.size() < 8) {
        return 0;
    }
    if (block[0] == 'I' && block[1] == 'I') {
        bigEndian = false;
    } else if (block[0] == 'M' && block[1] == 'M') {
        bigEndian = true;
    } else {
        return 0;
    }
    const auto u16 = [&](std::size_t at) -> std::uint32_t {
        return bigEndian ? (std::uint32_t(block[at]) << 8) | block[at + 1]
                         : (std::uint32_t(block[at + 1]) << 8) | block[at];
    };
    const auto u32 = [&](std::size_t at) -> std::uint32_t {
        return bigEndian ? (u16(at) << 16) | u16(at + 2) : (u16(at + 2) << 16) | u16(at);
    };
    if (u16(2) != 42) {
        return 0;
    }
    const std::size_t ifd = u32(4);
    if (ifd + 2 > block.size() || ifd < 8) {
        return 0;
    }
    const std::size_t count = u16(ifd);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = ifd + 2 + 12 * i;
        if (entry + 12 > block.size()) {
            return 0;
        }
        if (u16(entry) == kOrientationTag && u16(entry + 2) == kShortType && u32(entry + 4) >= 1) {
            return entry + 8;
        }
    }
    return 0;
}

} // namespace

int exifOrientation(ByteView exifBlock) {
    bool bigEndian = false;
    const std::size_t at = orientationValueOffset(exifBlock, bigEndian);
    if (at == 0) {
        return 1;
    }
    const int value = bigEndian ? (exifBlock[at] << 8) | exifBlock[at + 1]
                                : (exifBlock[at + 1] << 8) | exifBlock[at];
    return value >= 1 && value <= 8 ? value : 1;
}

void setExifOrientationUpright(Bytes& exifBlock) {
    bool bigEndian = false;
    const std::size_t at = orientationValueOffset(exifBlock, bigEndian);
    if (at != 0) {
        exifBlock[at] = bigEndian ? 0 : 1;
        exifBlock[at + 1] = bigEndian ? 1 : 0;
    }
}

FastBitmap orientedBitmap(FastBitmap stored, int orientation) {
    if (orientation < 2 || orientation > 8 || stored.empty()) {
        return stored;
    }
    const int w = stored.width();
    const int h = stored.height();
    const bool transposed = orientation >= 5;
    FastBitmap out(transposed ? h : w, transposed ? w : h, FastBitmap::Uninitialized{});
    const int ow = out.width();
    const int oh = out.height();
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
    if (picture.alpha.size() ==
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        // The transparency travels as a grey picture through the same turn.
        FastBitmap alpha(width, height);
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = alpha.row(y);
            for (int x = 0; x < width; ++x) {
                const std::uint8_t a = picture.alpha[static_cast<std::size_t>(y) * width + x];
                row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = a;
            }
        }
        alpha = orientedBitmap(std::move(alpha), orientation);
        for (int y = 0; y < alpha.height(); ++y) {
            const std::uint8_t* row = alpha.row(y);
            for (int x = 0; x < alpha.width(); ++x) {
                picture.alpha[static_cast<std::size_t>(y) * alpha.width() + x] = row[3 * x];
            }
        }
    }
    picture.color = orientedBitmap(std::move(picture.color), orientation);
}

} // namespace lumigraf
