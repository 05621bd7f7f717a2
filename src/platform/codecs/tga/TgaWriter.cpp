#include "../../quantize/Quantize.h"
#include "TgaFormat.h"

#include <cstring>

namespace lumigraf::tga {

namespace {

// Packets stay within one row: some readers expect that, and it costs almost nothing.
void appendRunLengthRow(const std::uint8_t* row, int width, int pixelBytes, Bytes& out) {
    const auto same = [&](int a, int b) {
        return std::memcmp(row + a * pixelBytes, row + b * pixelBytes, pixelBytes) == 0;
    };
    int x = 0;
    while (x < width) {
        int run = 1;
        while (x + run < width && run < 128 && same(x, x + run)) {
            ++run;
        }
        int count = run;
        if (run == 1) {
            // Literal pixels until the next pair of equal ones, which a run packet takes.
            while (x + count < width && count < 128 &&
                   !(x + count + 1 < width && same(x + count, x + count + 1))) {
                ++count;
            }
            out.push_back(static_cast<std::uint8_t>(count - 1));
            out.insert(out.end(), row + x * pixelBytes, row + (x + count) * pixelBytes);
        } else {
            out.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
            out.insert(out.end(), row + x * pixelBytes, row + (x + 1) * pixelBytes);
        }
        x += count;
    }
}

// The stored form of the picture: its type, colour map and pixels top row first.
struct Stored {
    int baseType = kTrueColor;
    int pixelBytes = 3;
    int attributeBits = 0;
    std::vector<Rgb> colorMap;
    Bytes pixels;
};

Stored trueColor(const Picture& picture, bool withAlpha) {
    const int width = picture.width();
    const int height = picture.height();
    const bool ownAlpha =
        picture.alpha.size() == std::size_t(width) * static_cast<std::size_t>(height);
    Stored stored;
    stored.pixelBytes = withAlpha ? 4 : 3;
    stored.attributeBits = withAlpha ? 8 : 0;
    stored.pixels.reserve(std::size_t(width) * height * stored.pixelBytes);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = picture.color.row(y);
        for (int x = 0; x < width; ++x) {
            stored.pixels.insert(stored.pixels.end(), row + 3 * x, row + 3 * x + 3);
            if (withAlpha) {
                stored.pixels.push_back(ownAlpha ? picture.alpha[std::size_t(y) * width + x] : 255);
            }
        }
    }
    return stored;
}

Stored indexed(const Picture& picture, int bits, Dither dither, const std::vector<Rgb>& kept) {
    quantize::IndexedImage image = quantize::reduce(picture.color, bits, dither, kept);
    Stored stored;
    stored.pixelBytes = 1;
    if (bits == 1) {
        // Targa has no 1-bit type: black and white is stored as 8-bit grey 0 and 255,
        // which every reader shows as the two colours it is.
        stored.baseType = kGrey;
        stored.pixels.reserve(image.indices.size());
        for (std::uint8_t index : image.indices) {
            stored.pixels.push_back(image.palette[index].r);
        }
        return stored;
    }
    // 16 colours have no type of their own either; they go into an 8-bit colour map.
    stored.baseType = kColorMapped;
    stored.colorMap = std::move(image.palette);
    stored.pixels = std::move(image.indices);
    return stored;
}

Stored storedForm(const Picture& picture, const WriteOptions& options) {
    switch (options.bits) {
    case 32:
        return trueColor(picture, true);
    case 1:
    case 4:
    case 8:
        return indexed(picture, options.bits, options.dither, options.palette);
    default: // 0 or 24: Codec::write lets only the depths of kWriterLimits through
        return trueColor(picture, false);
    }
}

} // namespace

void writePicture(const Picture& picture, const WriteOptions& options, Bytes& out) {
    const int width = picture.width();
    const int height = picture.height();
    const Stored stored = storedForm(picture, options);
    const bool mapped = stored.baseType == kColorMapped;

    out.clear();
    out.push_back(0); // no image ID
    out.push_back(mapped ? 1 : 0);
    out.push_back(static_cast<std::uint8_t>(stored.baseType + (options.rle ? 8 : 0)));
    put16(out, 0);
    put16(out, mapped ? static_cast<int>(stored.colorMap.size()) : 0);
    out.push_back(mapped ? 24 : 0);
    put16(out, 0);
    put16(out, 0);
    put16(out, width);
    put16(out, height);
    out.push_back(static_cast<std::uint8_t>(stored.pixelBytes * 8));
    // Top-down rows: ImageMagick 6 shows bottom-up files upside down unless told to
    // orient them, while every reader honours the top-left origin.
    out.push_back(static_cast<std::uint8_t>(stored.attributeBits | kTopToBottom));
    for (const Rgb& c : stored.colorMap) {
        out.insert(out.end(), {c.b, c.g, c.r});
    }

    const std::size_t rowBytes = std::size_t(width) * stored.pixelBytes;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = stored.pixels.data() + rowBytes * y;
        if (options.rle) {
            appendRunLengthRow(row, width, stored.pixelBytes, out);
        } else {
            out.insert(out.end(), row, row + rowBytes);
        }
    }

    // The TGA 2.0 footer, without extension or developer areas, marks the file as Targa.
    out.insert(out.end(), 8, 0);
    out.insert(out.end(), kFooterSignature, kFooterSignature + sizeof kFooterSignature);
}

} // namespace lumigraf::tga
