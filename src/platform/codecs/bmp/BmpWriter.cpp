/*
 * Encodes a picture as a complete BMP file in memory. writePicture turns the requested depth into
 * a Layout, sizes one zero-filled buffer from it, has writeHeaders fill in the headers and
 * palette, then calls writeRow for each picture row. Both helpers take their sizes from the same
 * Layout, so the data offset in the header matches the place where the rows go. They write only
 * the bytes that are not zero by default and rely on the buffer being cleared first.
 */
#include "../../quantize/Quantize.h"
#include "BmpSupport.h"

namespace lumigraf::bmp {

namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;
// 32-bit output carries its alpha in a V4 header with an alpha bit field, the form
// Windows, browsers and ImageMagick all read back with transparency.
constexpr std::uint32_t kV4HeaderSize = 108;
constexpr std::uint32_t kSrgbColourSpace = 0x73524742; // 'sRGB'
// 72 / 0.0254 is 2834.6, rounded up to 2835.
constexpr std::uint32_t kDefaultPixelsPerMetre = 2835; // 72 DPI

// headerSize also selects the V4 fields in writeHeaders, and indexed is a borrowed pointer that
// must stay valid until the last row is written.
struct Layout {
    int bits;
    std::uint32_t headerSize;
    const quantize::IndexedImage* indexed; // palette output, else null
};

void writeHeaders(const Picture& picture, const Layout& layout, std::int64_t stride,
                  std::uint8_t* out) {
    // Each palette entry takes four bytes, so 16 colours add 64. writePicture computes the same
    // offset for the pixel rows, and the two sums must stay equal.
    const std::uint32_t paletteBytes =
        layout.indexed ? static_cast<std::uint32_t>(layout.indexed->palette.size() * 4) : 0;
    const std::uint32_t dataOffset =
        static_cast<std::uint32_t>(kFileHeaderSize) + layout.headerSize + paletteBytes;
    const std::uint32_t imageSize = static_cast<std::uint32_t>(stride * picture.height());

    out[0] = 'B';
    out[1] = 'M';
    putLe32(out + 2, dataOffset + imageSize);
    putLe32(out + 10, dataOffset);

    std::uint8_t* h = out + kFileHeaderSize;
    putLe32(h, layout.headerSize);
    putLe32(h + 4, static_cast<std::uint32_t>(picture.width()));
    putLe32(h + 8, static_cast<std::uint32_t>(picture.height())); // positive: bottom-up
    putLe16(h + 12, 1);
    putLe16(h + 14, static_cast<std::uint32_t>(layout.bits));
    putLe32(h + 16, layout.headerSize == kV4HeaderSize ? kBiBitfields : kBiRgb);
    putLe32(h + 20, imageSize);
    // A missing vertical resolution follows the horizontal one. With only the vertical one set,
    // the horizontal field gets the default.
    const double yDpi = picture.yResolution > 0 ? picture.yResolution : picture.xResolution;
    putLe32(h + 24, picture.xResolution > 0 ? pixelsPerMetreFromDpi(picture.xResolution)
                                            : kDefaultPixelsPerMetre);
    putLe32(h + 28, yDpi > 0 ? pixelsPerMetreFromDpi(yDpi) : kDefaultPixelsPerMetre);
    putLe32(h + 32,
            layout.indexed ? static_cast<std::uint32_t>(layout.indexed->palette.size()) : 0);
    if (layout.headerSize == kV4HeaderSize) {
        // Masks for red, green, blue and alpha, in that order, matching the B, G, R, A byte order
        // writeRow stores. The V4 fields not set here stay zero.
        putLe32(h + 40, 0x00ff0000);
        putLe32(h + 44, 0x0000ff00);
        putLe32(h + 48, 0x000000ff);
        putLe32(h + 52, 0xff000000);
        putLe32(h + 56, kSrgbColourSpace);
    }
    if (layout.indexed) {
        std::uint8_t* entry = h + layout.headerSize;
        for (const Rgb& c : layout.indexed->palette) {
            entry[0] = c.b;
            entry[1] = c.g;
            entry[2] = c.r;
            // The fourth byte of an entry is reserved and keeps the zero from the buffer.
            entry += 4;
        }
    }
}

void writeRow(const Picture& picture, const Layout& layout, int y, std::uint8_t* out) {
    const int width = picture.width();
    if (layout.indexed) {
        const std::uint8_t* in =
            layout.indexed->indices.data() + static_cast<std::size_t>(width) * y;
        const int perByte = 8 / layout.bits;
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel goes into the highest bits. At 4 bits, x = 0 shifts by 4 and x =
            // 1 by 0; at 1 bit, x = 0 shifts by 7. The OR needs the output byte to start at zero.
            out[x / perByte] |=
                static_cast<std::uint8_t>(in[x] << (8 - layout.bits * (x % perByte + 1)));
        }
        return;
    }
    const std::uint8_t* bgr = picture.color.row(y);
    if (layout.bits == 24) {
        std::copy(bgr, bgr + 3 * static_cast<std::size_t>(width), out);
        return;
    }
    // The alpha plane is packed at width bytes per row, without the row stride of the colour
    // bitmap.
    const std::uint8_t* alpha =
        picture.hasAlpha() ? picture.alpha.data() + static_cast<std::size_t>(width) * y : nullptr;
    for (int x = 0; x < width; ++x, bgr += 3, out += 4) {
        out[0] = bgr[0];
        out[1] = bgr[1];
        out[2] = bgr[2];
        out[3] = alpha ? alpha[x] : 255;
    }
}

} // namespace

void writePicture(const Picture& picture, const WriteOptions& options, Bytes& out) {
    Layout layout{24, kInfoHeaderSize, nullptr};
    quantize::IndexedImage indexed;
    // Codec::write lets only the depths of kWriterLimits through; 0 and 24 are
    // the layout above.
    switch (options.bits) {
    case 32:
        layout = {32, kV4HeaderSize, nullptr};
        break;
    case 1:
    case 4:
    case 8:
        indexed = quantize::reduce(picture.color, options.bits, options.dither, options.palette);
        quantize::checkIndexed(indexed, picture.width(), picture.height(), options.bits);
        // The layout points at the local indexed, which therefore has to live, unmoved, until the
        // row loop ends.
        layout = {options.bits, kInfoHeaderSize, &indexed};
        break;
    default:
        break;
    }

    const std::int64_t stride = rowStride(picture.width(), layout.bits);
    const std::size_t paletteBytes = layout.indexed ? indexed.palette.size() * 4 : 0;
    const std::size_t dataOffset = kFileHeaderSize + layout.headerSize + paletteBytes;
    // The zero fill supplies row padding, reserved fields and the clear bits that writeRow ORs
    // into.
    Bytes file(dataOffset + static_cast<std::size_t>(stride) * picture.height(), 0);
    writeHeaders(picture, layout, stride, file.data());
    for (int y = 0; y < picture.height(); ++y) {
        // Rows are stored bottom-up, as the positive height in the header says: with height 3,
        // picture row 0 lands in file row 2.
        const int row = picture.height() - 1 - y;
        writeRow(picture, layout, y,
                 file.data() + dataOffset + static_cast<std::size_t>(stride) * row);
    }
    // The caller's buffer is replaced only here, so an exception further up leaves it as it was.
    out = std::move(file);
}

} // namespace lumigraf::bmp
