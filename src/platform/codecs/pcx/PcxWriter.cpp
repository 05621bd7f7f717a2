#include "../../quantize/Quantize.h"
#include "PcxFormat.h"

#include <cmath>
#include <vector>

namespace lumigraf::pcx {

namespace {

// Runs stop at the end of each plane's row, so readers that decode plane by plane agree.
void appendRunLength(const std::uint8_t* bytes, std::size_t size, Bytes& out) {
    std::size_t i = 0;
    while (i < size) {
        std::size_t run = 1;
        while (i + run < size && run < kLongestRun && bytes[i + run] == bytes[i]) {
            ++run;
        }
        // A lone byte with both top bits set would read as a count, so it is a run of one.
        if (run > 1 || (bytes[i] & kRunFlag) == kRunFlag) {
            out.push_back(static_cast<std::uint8_t>(kRunFlag | run));
        }
        out.push_back(bytes[i]);
        i += run;
    }
}

int dpiField(double dpi) {
    return dpi > 0 && dpi < 65535 ? static_cast<int>(std::lround(dpi)) : 72;
}

struct Layout {
    int bits = 8; // per plane
    int planes = 1;
};

Layout layoutFor(int bits) {
    switch (bits) {
    case 1:
        return {1, 1};
    case 4:
        // Four planes of one bit: the EGA form every PCX reader knows.
        return {1, 4};
    case 24:
        return {8, 3};
    case 32:
        return {8, 4};
    default: // 0 or 8: Codec::write lets only the depths of kWriterLimits through
        return {8, 1};
    }
}

} // namespace

void writePicture(const Picture& picture, const WriteOptions& options, Bytes& out) {
    const int width = picture.width();
    const int height = picture.height();
    const Layout layout = layoutFor(options.bits);
    const bool indexed = layout.bits * layout.planes <= 8;
    quantize::IndexedImage image;
    if (indexed) {
        image = quantize::reduce(picture.color, layout.bits * layout.planes, options.dither,
                                 options.palette);
    }
    // Rows hold an even number of bytes, as the format asks.
    const int bytesPerLine = ((width * layout.bits + 7) / 8 + 1) & ~1;

    out.clear();
    out.push_back(kManufacturer);
    out.push_back(5); // version 3.0, with palette
    out.push_back(1); // run-length encoded
    out.push_back(static_cast<std::uint8_t>(layout.bits));
    put16(out, 0);
    put16(out, 0);
    put16(out, width - 1);
    put16(out, height - 1);
    put16(out, dpiField(picture.xResolution));
    put16(out, dpiField(picture.yResolution));
    for (int i = 0; i < 16; ++i) {
        const Rgb c = i < static_cast<int>(image.palette.size()) ? image.palette[i] : Rgb{};
        out.insert(out.end(), {c.r, c.g, c.b});
    }
    out.push_back(0);
    out.push_back(static_cast<std::uint8_t>(layout.planes));
    put16(out, bytesPerLine);
    put16(out, 1); // colour palette
    out.resize(kHeaderSize, 0);

    const bool ownAlpha = picture.alpha.size() == std::size_t(width) * height;
    std::vector<std::uint8_t> plane(bytesPerLine);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = picture.color.row(y);
        const std::uint8_t* indices =
            indexed ? image.indices.data() + std::size_t(y) * width : nullptr;
        for (int p = 0; p < layout.planes; ++p) {
            std::fill(plane.begin(), plane.end(), 0);
            for (int x = 0; x < width; ++x) {
                if (layout.bits == 8 && indexed) {
                    plane[x] = indices[x];
                } else if (layout.bits == 8) {
                    // Planes of red, green, blue and alpha; the bitmap holds blue first.
                    plane[x] = p < 3 ? row[3 * x + 2 - p]
                                     : (ownAlpha ? picture.alpha[std::size_t(y) * width + x] : 255);
                } else if ((indices[x] >> p) & 1) {
                    plane[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
                }
            }
            appendRunLength(plane.data(), plane.size(), out);
        }
    }

    if (layout.bits == 8 && layout.planes == 1) {
        out.push_back(kPaletteMarker);
        for (int i = 0; i < 256; ++i) {
            const Rgb c = i < static_cast<int>(image.palette.size()) ? image.palette[i] : Rgb{};
            out.insert(out.end(), {c.r, c.g, c.b});
        }
    }
}

} // namespace lumigraf::pcx
