/*
 * Turns a picture into an icon file holding a single square bitmap entry. Opacity is worked out at
 * the picture's own size, then colours and opacity are scaled to the icon size with the same
 * filter. The scaled opacity gives one cut-out flag per pixel, which drives both the palette
 * indices and the AND mask. The directory, info header and palette are appended in file order; the
 * colour rows and the mask are then filled in place.
 */
#include "../../quantize/Quantize.h"
#include "../../resample/Resample.h"
#include "IcoFormat.h"

#include <algorithm>

namespace lumigraf::ico {

namespace {

// Pixels below half opacity are cut out by the AND mask.
constexpr std::uint8_t kMaskThreshold = 128;

// Opacity of each pixel: the picture's own alpha, with the transparent colour cut
// out; empty when every pixel is opaque.
std::vector<std::uint8_t> opacity(const Picture& picture, const WriteOptions& options) {
    const int width = picture.width();
    const int height = picture.height();
    std::vector<std::uint8_t> alpha;
    // An alpha plane of another size, an empty one included, counts as no alpha at all.
    if (picture.alpha.size() == std::size_t(width) * height) {
        alpha = picture.alpha;
    }
    if (!options.transparent) {
        return alpha;
    }
    const Rgb key = *options.transparent;
    // Growing an empty plane makes it opaque, while a plane copied above already has this size and
    // keeps its values.
    alpha.resize(std::size_t(width) * height, 255);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = picture.color.row(y);
        for (int x = 0; x < width; ++x) {
            // Rows hold blue, green, red, and the match is exact, so a colour one step away stays
            // visible.
            if (row[3 * x] == key.b && row[3 * x + 1] == key.g && row[3 * x + 2] == key.r) {
                alpha[std::size_t(y) * width + x] = 0;
            }
        }
    }
    return alpha;
}

// Both sides must be at least the icon size for Box: 512 x 100 going to 256 is enlarged in height
// and so takes Bilinear.
ResampleFilter filterFor(const Picture& picture, int size) {
    // Box averages the pixels an icon pixel covers; enlargements interpolate.
    return picture.width() >= size && picture.height() >= size ? ResampleFilter::Box
                                                               : ResampleFilter::Bilinear;
}

// Palette indices, with every cut-out pixel on a black entry: renderers that draw
// through the mask combine the colour bits with the screen, and only black leaves
// the screen as it was.
quantize::IndexedImage indexedIcon(const FastBitmap& icon, int bits, Dither dither,
                                   const std::vector<Rgb>& kept, const std::vector<bool>& cutOut) {
    if (std::none_of(cutOut.begin(), cutOut.end(), [](bool c) { return c; })) {
        return quantize::reduce(icon, bits, dither, kept);
    }
    std::vector<Rgb> palette = quantize::writerPalette(icon, bits, kept, 1);
    auto black = std::find(palette.begin(), palette.end(), Rgb{});
    // The file stores 2^bits palette entries, so the palette has to fit that count with black
    // included: 16 at 4 bits.
    if (black == palette.end()) {
        palette.push_back(Rgb{});
        black = palette.end() - 1;
    }
    const auto blackIndex = static_cast<std::uint8_t>(black - palette.begin());
    quantize::IndexedImage image = quantize::mapPalette(icon, palette, dither);
    // This runs after the mapping, so whatever index dithering gave a cut-out pixel is replaced.
    for (std::size_t i = 0; i < cutOut.size(); ++i) {
        if (cutOut[i]) {
            image.indices[i] = blackIndex;
        }
    }
    return image;
}

int iconDepth(int bits) {
    switch (bits) {
    case 1:
    case 4:
    case 8:
        return bits;
    default: // 0, 24 or 32: Codec::write lets only the depths of kWriterLimits through
        return 32;
    }
}

} // namespace

void writePicture(const Picture& picture, const WriteOptions& options, Bytes& out) {
    const int size = options.iconSize;
    const int bits = iconDepth(options.bits);

    const bool resize = picture.width() != size || picture.height() != size;
    const ResampleFilter filter = filterFor(picture, size);
    const FastBitmap icon = resize ? resampled(picture.color, size, size, filter) : picture.color;
    // The transparent colour is looked for in the unscaled picture, because filtering blends edge
    // pixels into colours that no longer equal it.
    std::vector<std::uint8_t> alpha = opacity(picture, options);
    if (!alpha.empty() && resize) {
        alpha = resampledPlane(alpha, picture.width(), picture.height(), size, size, filter);
    }
    const std::size_t pixelCount = std::size_t(size) * size;
    if (alpha.empty()) {
        alpha.assign(pixelCount, 255);
    }
    std::vector<bool> cutOut(pixelCount);
    for (std::size_t i = 0; i < pixelCount; ++i) {
        // An alpha of 127 is cut out and 128 is kept.
        cutOut[i] = alpha[i] < kMaskThreshold;
    }

    quantize::IndexedImage indexed;
    if (bits <= 8) {
        indexed = indexedIcon(icon, bits, options.dither, options.palette, cutOut);
    }
    // A 16 pixel icon at 4 bits has colour rows of 8 bytes and mask rows of 4, so 192 image bytes;
    // with 64 for the palette and 40 for the header the entry takes 296.
    const std::size_t colorStride = rowBytes(size, bits);
    const std::size_t maskStride = rowBytes(size, 1);
    const std::size_t paletteBytes = bits <= 8 ? (std::size_t(1) << bits) * 4 : 0;
    const std::size_t imageBytes = (colorStride + maskStride) * size;
    const std::size_t entryBytes = kInfoHeaderSize + paletteBytes + imageBytes;
    const std::size_t entryOffset = kDirectoryHeaderSize + kEntrySize;

    out.clear();
    put16(out, 0);
    put16(out, kIconType);
    put16(out, 1);
    // A size of 256 is written as 0.
    out.push_back(static_cast<std::uint8_t>(size & 0xFF));
    out.push_back(static_cast<std::uint8_t>(size & 0xFF));
    // The colour count is 2 or 16; the 256 colours of 8 bits do not fit in a byte and are written
    // as 0, as is 32 bits.
    out.push_back(static_cast<std::uint8_t>(bits < 8 ? 1 << bits : 0));
    out.push_back(0);
    put16(out, 1); // colour planes
    put16(out, bits);
    put32(out, static_cast<std::uint32_t>(entryBytes));
    put32(out, static_cast<std::uint32_t>(entryOffset));

    put32(out, kInfoHeaderSize);
    put32(out, size);
    // The height counts the colour rows and the mask rows together, which is why the reader halves
    // it.
    put32(out, 2 * size);
    put16(out, 1);
    put16(out, bits);
    put32(out, 0); // uncompressed
    put32(out, static_cast<std::uint32_t>(imageBytes));
    put32(out, 0);
    put32(out, 0);
    put32(out, 0); // every colour of the depth
    put32(out, 0);
    // Missing entries are padded with black, since the colour bits are expected right after a full
    // palette.
    for (std::size_t i = 0; i < paletteBytes / 4; ++i) {
        const Rgb c = i < indexed.palette.size() ? indexed.palette[i] : Rgb{};
        out.insert(out.end(), {c.b, c.g, c.r, 0});
    }

    const std::size_t colorStart = out.size();
    // The zero fill matters: indices and mask bits are ORed in below, and row padding is not
    // written again. The pointers are taken after this call because it may move the buffer.
    out.resize(colorStart + imageBytes, 0);
    std::uint8_t* colorBits = out.data() + colorStart;
    std::uint8_t* mask = colorBits + colorStride * size;
    for (int y = 0; y < size; ++y) {
        // Rows go bottom-up.
        std::uint8_t* colorRow = colorBits + colorStride * (size - 1 - y);
        std::uint8_t* maskRow = mask + maskStride * (size - 1 - y);
        const std::uint8_t* source = icon.row(y);
        for (int x = 0; x < size; ++x) {
            const std::size_t i = std::size_t(y) * size + x;
            if (bits == 32) {
                std::copy_n(source + 3 * x, 3, colorRow + 4 * x);
                colorRow[4 * x + 3] = alpha[i];
            } else {
                // The leftmost pixel takes the highest bits: at 4 bits, x = 0 shifts by 4 and x =
                // 1 by 0.
                const int shift = 8 - bits - (x * bits) % 8;
                colorRow[x * bits / 8] |= static_cast<std::uint8_t>(indexed.indices[i] << shift);
            }
            if (cutOut[i]) {
                // Pixel 10 sets 0x20 in the second byte of its mask row.
                maskRow[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
    }
}

} // namespace lumigraf::ico
