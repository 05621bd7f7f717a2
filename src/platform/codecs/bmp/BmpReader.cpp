/*
 * Reads a BMP file into a Picture with blue, green, red pixel rows and, where present, a palette
 * and an alpha plane. parseHeader brings the header variants into one Header and checks its
 * offsets, and the later steps rely on those checks instead of repeating them. readPicture then
 * checks the dimensions, reads the palette and branches: run-length data is expanded to palette
 * indices first, while other data is decoded row by row. Errors are thrown, so no partly read
 * picture is returned.
 */
#include "../../Error.h"
#include "../../Limits.h"
#include "BmpSupport.h"

#include <array>
#include <bit>
#include <string>

namespace lumigraf::bmp {

namespace {

struct Header {
    std::uint32_t headerSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0; // always positive; topDown tells the row order
    bool topDown = false;
    int bitsPerPixel = 0;
    std::uint32_t compression = kBiRgb;
    std::int64_t xPixelsPerMetre = 0;
    std::int64_t yPixelsPerMetre = 0;
    std::uint32_t coloursUsed = 0;
    std::array<std::uint32_t, 4> masks{}; // red, green, blue, alpha
    // Where the palette starts, after the header and any masks that follow it; the pixel data may
    // not begin before this point.
    std::size_t paletteOffset = 0;
    std::size_t paletteEntrySize = 4;
    std::uint32_t dataOffset = 0;
};

[[noreturn]] void truncated() {
    throw Error("truncated BMP data");
}

// Tests the compression together with the depth, so later code can rely on the pair: run-length
// data has 4 or 8 bits, and bit fields have 16 or 32.
bool validCompression(std::uint32_t compression, int bits, std::uint32_t headerSize) {
    switch (compression) {
    case kBiRgb:
        return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case kBiRle8:
        return bits == 8;
    case kBiRle4:
        return bits == 4;
    case kBiBitfields:
    case kBiAlphaBitfields:
        // In the 64-byte OS/2 header, 3 means Huffman coding, which we do not read.
        return (bits == 16 || bits == 32) && headerSize != 64;
    default:
        return false;
    }
}

Header parseHeader(ByteView file) {
    if (file.size() < 2 || file[0] != 'B' || file[1] != 'M') {
        throw Error("not a BMP file");
    }
    // 18 bytes are enough to read the data offset at 10 and the header size at 14; the full header
    // length is checked once its size is known.
    if (file.size() < kFileHeaderSize + 4) {
        truncated();
    }
    Header h;
    h.dataOffset = le32(&file[10]);
    h.headerSize = le32(&file[14]);
    const std::uint8_t* p = &file[kFileHeaderSize];
    if (h.headerSize == 12) {
        if (file.size() < kFileHeaderSize + 12) {
            truncated();
        }
        // This short header has unsigned 16-bit sides, so its rows are bottom-up, and its palette
        // entries are three bytes without a filler byte.
        h.width = le16(p + 4);
        h.height = le16(p + 6);
        h.bitsPerPixel = le16(p + 10);
        h.paletteEntrySize = 3;
    } else if (h.headerSize == 40 || h.headerSize == 52 || h.headerSize == 56 ||
               h.headerSize == 64 || h.headerSize == 108 || h.headerSize == 124) {
        if (file.size() < kFileHeaderSize + h.headerSize) {
            truncated();
        }
        // The sides are signed 32-bit values kept in 64 bits, so that even the lowest height,
        // -2147483648, can be negated below without overflow. A zero or negative width passes
        // through here and is left to checkDimensions.
        h.width = static_cast<std::int32_t>(le32(p + 4));
        h.height = static_cast<std::int32_t>(le32(p + 8));
        h.bitsPerPixel = le16(p + 14);
        h.compression = le32(p + 16);
        h.xPixelsPerMetre = static_cast<std::int32_t>(le32(p + 24));
        h.yPixelsPerMetre = static_cast<std::int32_t>(le32(p + 28));
        h.coloursUsed = le32(p + 32);
    } else {
        throw Error("unsupported BMP header size " + std::to_string(h.headerSize));
    }
    if (h.height < 0) {
        h.topDown = true;
        h.height = -h.height;
    }
    if (!validCompression(h.compression, h.bitsPerPixel, h.headerSize)) {
        throw Error("unsupported BMP compression " + std::to_string(h.compression) + " at " +
                    std::to_string(h.bitsPerPixel) + " bits per pixel");
    }

    h.paletteOffset = kFileHeaderSize + h.headerSize;
    const bool bitfields = h.compression == kBiBitfields || h.compression == kBiAlphaBitfields;
    // With three masks the alpha mask stays 0, which means no stored alpha. The palette start
    // moves past the masks, so the data offset check below counts them too.
    if (bitfields && h.headerSize == 40) {
        // The masks follow a 40-byte header.
        const std::size_t count = h.compression == kBiAlphaBitfields ? 4 : 3;
        if (file.size() < h.paletteOffset + 4 * count) {
            truncated();
        }
        for (std::size_t i = 0; i < count; ++i) {
            h.masks[i] = le32(&file[h.paletteOffset + 4 * i]);
        }
        h.paletteOffset += 4 * count;
    } else if (h.headerSize >= 52 && h.headerSize != 64) {
        // Longer headers hold the masks inside themselves, 40 bytes in, with alpha from 56 bytes
        // on. They are read whatever the compression is; channelsFor and alphaIsStored disregard
        // them for uncompressed pixels.
        for (std::size_t i = 0; i < (h.headerSize >= 56 ? 4u : 3u); ++i) {
            h.masks[i] = le32(p + 40 + 4 * i);
        }
    }
    if (h.dataOffset > file.size() && le32(&file[2]) > file.size()) {
        truncated(); // the file says it is longer than it is
    }
    // From here on paletteOffset <= dataOffset <= file size, so the unsigned subtractions in
    // readPalette and readPicture cannot wrap.
    if (h.dataOffset < h.paletteOffset || h.dataOffset > file.size()) {
        throw Error("BMP pixel data offset " + std::to_string(h.dataOffset) +
                    " lies outside the file");
    }
    return h;
}

// The colour of every palette index; indices the file defines no colour for are black.
std::array<Rgb, 256> readPalette(ByteView file, const Header& h, std::vector<Rgb>& palette) {
    std::array<Rgb, 256> table{};
    if (h.bitsPerPixel > 8) {
        return table;
    }
    const std::size_t maxEntries = std::size_t(1) << h.bitsPerPixel;
    // Zero colours used means a full palette for the depth. As an example of the limit below, an
    // 8-bit file with a 12-byte header has its palette at 26; if its pixels start at 74, there is
    // room for 48 / 3 = 16 entries, not 256.
    std::size_t count = h.coloursUsed ? h.coloursUsed : maxEntries;
    if (count > 256) {
        throw Error("BMP palette of " + std::to_string(count) + " colours (256 at most)");
    }
    // Old OS/2 writers store fewer entries than the depth allows; the pixel data
    // offset tells how many there really are.
    count = std::min({count, maxEntries, (h.dataOffset - h.paletteOffset) / h.paletteEntrySize});
    if (count == 0) {
        throw Error("the BMP palette is missing");
    }
    for (std::size_t i = 0; i < count; ++i) {
        // The count was limited to what fits before dataOffset, so each entry lies inside the
        // file. Entries are stored blue, green, red; a fourth byte is ignored.
        const std::uint8_t* entry = &file[h.paletteOffset + i * h.paletteEntrySize];
        table[i] = {entry[2], entry[1], entry[0]};
        // The picture's palette gets only the colours in the file, while the table keeps all 256
        // slots so that any 8-bit index can be looked up.
        palette.push_back(table[i]);
    }
    return table;
}

// One channel of a bit-field pixel, widened to 8 bits by repeating its high bits
// (5-bit 0x1f gives 0xff), as ImageMagick and browsers do; wider ones keep their top 8.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // Mask 0x03e0 gives shift 5 and 5 bits. The width is measured from the lowest to the highest
    // set bit, and a zero mask leaves both at 0.
    explicit Channel(std::uint32_t m) : mask(m) {
        if (mask) {
            shift = std::countr_zero(mask);
            bits = std::bit_width(mask >> shift);
        }
    }
    std::uint8_t operator()(std::uint32_t pixel) const {
        if (!mask) {
            return 0;
        }
        const std::uint32_t v = (pixel & mask) >> shift;
        if (bits >= 8) {
            return static_cast<std::uint8_t>(v >> (bits - 8));
        }
        const std::uint32_t top = v << (8 - bits);
        std::uint32_t out = top;
        // Each pass fills in the next lower bits: the 5-bit value 0x10 becomes 0x80, then 0x80 |
        // 0x04 = 0x84. A single set bit spreads to 0xff. The zero mask has returned already, which
        // matters because a step of 0 would never end.
        for (int filled = bits; filled < 8; filled += bits) {
            out |= top >> filled;
        }
        return static_cast<std::uint8_t>(out);
    }
};

// Decodes one stored row of uncompressed or bit-field pixels. The alpha pointer is null when
// alphaIsStored is false; the plain 32-bit branch writes through it untested because alphaIsStored
// is true for that form.
void decodeRow(const std::uint8_t* in, const Header& h, const std::array<Rgb, 256>& palette,
               const std::array<Channel, 4>& channels, std::uint8_t* bgr, std::uint8_t* alpha) {
    const int width = static_cast<int>(h.width);
    const int bits = h.bitsPerPixel;
    if (bits <= 8) {
        const int perByte = 8 / bits;
        const int valueMask = (1 << bits) - 1;
        for (int x = 0; x < width; ++x, bgr += 3) {
            // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1
            // by 0.
            const int shift = 8 - bits * (x % perByte + 1);
            const Rgb& c = palette[(in[x / perByte] >> shift) & valueMask];
            bgr[0] = c.b;
            bgr[1] = c.g;
            bgr[2] = c.r;
        }
    } else if (bits == 24) {
        // The file's byte order is already that of the picture's rows, so the row is copied
        // without its padding.
        std::copy(in, in + 3 * static_cast<std::size_t>(width), bgr);
    } else if (bits == 32 && h.compression == kBiRgb) {
        for (int x = 0; x < width; ++x, in += 4, bgr += 3) {
            bgr[0] = in[0];
            bgr[1] = in[1];
            bgr[2] = in[2];
            alpha[x] = in[3];
        }
    } else {
        const int bytes = bits / 8;
        for (int x = 0; x < width; ++x, in += bytes, bgr += 3) {
            const std::uint32_t pixel = bytes == 2 ? le16(in) : le32(in);
            // The channels are in mask order, red first, while the output is blue first, hence the
            // reversed indices.
            bgr[0] = channels[2](pixel);
            bgr[1] = channels[1](pixel);
            bgr[2] = channels[0](pixel);
            if (alpha) {
                alpha[x] = channels[3](pixel);
            }
        }
    }
}

// Builds the channels once for the picture, so that the masks are not analysed again for each row.
std::array<Channel, 4> channelsFor(const Header& h) {
    std::array<std::uint32_t, 4> masks = h.masks;
    if (h.compression == kBiRgb) {
        // Uncompressed 16-bit pixels are 5-5-5; 32-bit ones are read directly.
        masks = h.bitsPerPixel == 16 ? std::array<std::uint32_t, 4>{0x7c00, 0x03e0, 0x001f, 0}
                                     : std::array<std::uint32_t, 4>{};
    }
    return {Channel(masks[0]), Channel(masks[1]), Channel(masks[2]), Channel(masks[3])};
}

// Alpha comes from a 32-bit pixel's fourth byte or from an alpha bit field. It is kept
// only when some value is not zero: writers that leave those bits unused (zero) are
// far more common than pictures meant to be wholly invisible.
bool alphaIsStored(const Header& h) {
    return (h.bitsPerPixel == 32 && h.compression == kBiRgb) ||
           (h.bitsPerPixel > 8 && h.compression != kBiRgb && h.masks[3] != 0);
}

void readUncompressed(ByteView file, const Header& h, const std::array<Rgb, 256>& palette,
                      Picture& picture) {
    const std::int64_t stride = rowStride(h.width, h.bitsPerPixel);
    const int width = static_cast<int>(h.width);
    const int height = static_cast<int>(h.height);
    const std::array<Channel, 4> channels = channelsFor(h);
    const bool storedAlpha = alphaIsStored(h);
    // Alpha is gathered in a separate plane, since whether to keep it is known only after the last
    // row.
    std::vector<std::uint8_t> alpha(storedAlpha ? static_cast<std::size_t>(width) * height : 0);
    for (int row = 0; row < height; ++row) {
        // Rows are normally stored from the bottom up: with a height of 3, stored row 0 becomes
        // picture row 2. Colour and alpha must use the same y to stay aligned.
        const int y = h.topDown ? row : height - 1 - row;
        const std::uint8_t* in = file.data() + h.dataOffset + stride * row;
        decodeRow(in, h, palette, channels, picture.color.row(y),
                  storedAlpha ? alpha.data() + static_cast<std::size_t>(width) * y : nullptr);
    }
    if (storedAlpha && std::any_of(alpha.begin(), alpha.end(), [](std::uint8_t a) { return a; })) {
        picture.alpha = std::move(alpha);
    }
}

void readRunLength(ByteView file, const Header& h, const std::array<Rgb, 256>& palette,
                   Picture& picture) {
    const int width = static_cast<int>(h.width);
    const int height = static_cast<int>(h.height);
    // The indices come back in stored row order, so the flip is still to be done below. Decoding
    // comes before the bitmap is allocated, so bad data throws first.
    const std::vector<std::uint8_t> indices =
        decodeRle(file.subspan(h.dataOffset), width, height, h.bitsPerPixel);
    // Uninitialized is acceptable because the loops below write every pixel, including those the
    // run-length data skipped, which have index 0.
    picture.color = FastBitmap(width, height, FastBitmap::Uninitialized{});
    for (int row = 0; row < height; ++row) {
        const int y = h.topDown ? row : height - 1 - row;
        const std::uint8_t* in = indices.data() + static_cast<std::size_t>(width) * row;
        std::uint8_t* out = picture.color.row(y);
        for (int x = 0; x < width; ++x, out += 3) {
            const Rgb& c = palette[in[x]];
            out[0] = c.b;
            out[1] = c.g;
            out[2] = c.r;
        }
    }
}

} // namespace

// The order matters: the dimensions are checked before anything is sized by them, and
// picture.color must be allocated before readUncompressed writes into its rows.
Picture readPicture(ByteView file) {
    const Header h = parseHeader(file);
    checkDimensions(h.width, h.height);

    Picture picture;
    picture.format = "BMP";
    picture.bitsPerPixel = h.bitsPerPixel;
    // This also fills picture.palette, which stays empty above 8 bits per pixel.
    const std::array<Rgb, 256> palette = readPalette(file, h, picture.palette);
    // Both values must be positive; otherwise the picture keeps the resolution it was constructed
    // with.
    if (h.xPixelsPerMetre > 0 && h.yPixelsPerMetre > 0) {
        picture.xResolution = dpiFromPixelsPerMetre(static_cast<double>(h.xPixelsPerMetre));
        picture.yResolution = dpiFromPixelsPerMetre(static_cast<double>(h.yPixelsPerMetre));
    }

    // Run-length data has no length that follows from the picture size, so decodeRle itself
    // detects data that ends early.
    if (h.compression == kBiRle8 || h.compression == kBiRle4) {
        readRunLength(file, h, palette, picture);
    } else {
        // Checked before allocating, so a short file claiming a large picture costs nothing.
        if (static_cast<std::int64_t>(file.size() - h.dataOffset) <
            rowStride(h.width, h.bitsPerPixel) * h.height) {
            truncated();
        }
        picture.color = FastBitmap(static_cast<int>(h.width), static_cast<int>(h.height),
                                   FastBitmap::Uninitialized{});
        readUncompressed(file, h, palette, picture);
    }
    return picture;
}

} // namespace lumigraf::bmp
