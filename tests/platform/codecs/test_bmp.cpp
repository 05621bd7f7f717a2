/*
 * Tests the BMP codec in both directions. Reading is compared with PNG references made by
 * ImageMagick, tried on files built by hand for further layouts, and fed damaged data that has to
 * end in an Error or a picture. Writing is checked mainly by reading the encoded bytes back with
 * the same codec, with ImageMagick's identify as a second opinion where it is installed. Many
 * tests read or patch header fields by absolute offset: the file header takes 14 bytes, and the
 * info header starts right after it.
 */
#include "platform/Codec.h"
#include "platform/Error.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <set>

namespace lumigraf::test {
namespace {

// Needs "bmp" to be a registered extension, since the result of the lookup is dereferenced at
// once.
const Codec& bmp() {
    return *codecForExtension("bmp");
}

Bytes fixtureBytes(const std::string& name) {
    return readBytes(fixture("bmp/" + name));
}
Picture readFixture(const std::string& name) {
    return bmp().read(fixtureBytes(name));
}
// References are PNG files ImageMagick made from the same picture.
Picture readReference(const std::string& name) {
    return codecForExtension("png")->read(fixtureBytes(name));
}

// Starts from an empty buffer, so offsets in the result count from the start of the file.
Bytes encode(const Picture& picture, const WriteOptions& options = {}) {
    Bytes out;
    bmp().write(picture, options, out);
    return out;
}

std::uint32_t le32(const Bytes& b, std::size_t at) {
    // The top byte is made unsigned before the shift, because as an int it could be shifted into
    // the sign bit. The caller has to make sure that four bytes follow from at on.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

void putLe32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first: 2835 is 0x0b13 and is stored as 13 0b 00 00.
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

void expectSamePicture(const Picture& got, const Picture& want) {
    EXPECT_EQ(maxDifference(got.color, want.color), 0);
    // Alpha is compared as a whole vector, so a picture without alpha differs from one that stores
    // 255 for each pixel.
    EXPECT_EQ(got.alpha, want.alpha);
}

// A BMP assembled field by field, for the layouts no tool writes on request.
struct BmpLayout {
    // The defaults describe an uncompressed 24-bit file with a 40-byte header. Tests name the
    // fields that differ, and designated initializers must follow the order of declaration here.
    std::uint32_t headerSize = 40;
    std::int32_t width = 0;
    // Signed, because a negative height marks rows stored from the top down.
    std::int32_t height = 0;
    std::uint16_t bits = 24;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::vector<std::uint32_t> masks; // inside a V2+ header, after a 40-byte one
    std::vector<Rgb> palette;
    // Copied into the file unchanged, so rows must already be padded to four bytes, or hold
    // run-length data.
    Bytes pixels;
};

Bytes buildBmp(const BmpLayout& s) {
    // After a 40-byte header the masks are extra bytes that push the palette and pixels back, 12
    // bytes for three masks. In a longer header they lie within its own size and add nothing. Both
    // ways they begin at 14 + 40 = 54.
    const std::size_t masksAfter = s.headerSize == 40 ? 4 * s.masks.size() : 0;
    const std::size_t dataOffset = 14 + s.headerSize + masksAfter + 4 * s.palette.size();
    // Filling with zeros takes care of the reserved fields and of the high bytes that are not
    // written below.
    Bytes f(dataOffset, 0);
    f[0] = 'B';
    f[1] = 'M';
    putLe32(f, 2, static_cast<std::uint32_t>(dataOffset + s.pixels.size()));
    putLe32(f, 10, static_cast<std::uint32_t>(dataOffset));
    putLe32(f, 14, s.headerSize);
    // The casts keep the bit pattern, so a negative width or height reaches the file as two's
    // complement.
    putLe32(f, 18, static_cast<std::uint32_t>(s.width));
    putLe32(f, 22, static_cast<std::uint32_t>(s.height));
    // The number of colour planes, which is 1 in a BMP.
    f[26] = 1;
    f[28] = static_cast<std::uint8_t>(s.bits);
    putLe32(f, 30, s.compression);
    putLe32(f, 34, static_cast<std::uint32_t>(s.pixels.size()));
    // 2835 pixels per metre is 72 dots per inch, as 2835 * 0.0254 is about 72.
    putLe32(f, 38, 2835);
    putLe32(f, 42, 2835);
    putLe32(f, 46, s.coloursUsed);
    for (std::size_t i = 0; i < s.masks.size(); ++i) {
        putLe32(f, 54 + 4 * i, s.masks[i]);
    }
    // The palette ends where the pixel data begins. Counting back from there gives the right place
    // with or without masks in front of it.
    std::size_t at = dataOffset - 4 * s.palette.size();
    for (const Rgb& c : s.palette) {
        // An entry takes four bytes in the order blue, green, red and an unused zero.
        f[at++] = c.b;
        f[at++] = c.g;
        f[at++] = c.r;
        f[at++] = 0;
    }
    f.insert(f.end(), s.pixels.begin(), s.pixels.end());
    return f;
}

// Offset 10 holds the position of the pixel data, so headers, masks and palette are left out
// whatever their size.
Bytes pixelDataOf(const Bytes& file) {
    return Bytes(file.begin() + le32(file, 10), file.end());
}

// ---- reading files ImageMagick wrote ----

struct Variant {
    const char* file;
    const char* reference;
    int bitsPerPixel;
    // 0 for layouts that store colours directly and have no palette.
    int paletteSize;
};

// GoogleTest finds this function through the namespace of Variant and prints the file name for a
// failed case instead of the raw bytes of the struct.
void PrintTo(const Variant& v, std::ostream* os) {
    *os << v.file;
}

class BmpVariant : public testing::TestWithParam<Variant> {};

TEST_P(BmpVariant, DecodesAsImageMagickDoes) {
    const Variant& v = GetParam();
    const Picture picture = readFixture(v.file);
    EXPECT_EQ(picture.format, "BMP");
    EXPECT_EQ(picture.bitsPerPixel, v.bitsPerPixel);
    // The full palette is expected, 256 entries at 8 bits, whether or not the pixels use them all.
    EXPECT_EQ(static_cast<int>(picture.palette.size()), v.paletteSize);
    expectSamePicture(picture, readReference(v.reference));
}

// The 24-bit layouts share one reference, because the way the colours are stored must not change
// the decoded pixels. Files with fewer colours have references of their own, as their pixels
// already differ from the source.
INSTANTIATE_TEST_SUITE_P(
    Layouts, BmpVariant,
    testing::Values(Variant{"rgb-24bit.bmp", "source.png", 24, 0},
                    Variant{"rgb-v5.bmp", "source.png", 24, 0},
                    Variant{"os2-24bit.bmp", "source.png", 24, 0},
                    Variant{"palette-8bit.bmp", "palette-8bit.png", 8, 256},
                    Variant{"os2-palette-8bit.bmp", "os2-palette-8bit.png", 8, 256},
                    Variant{"rle8.bmp", "rle8.png", 8, 256},
                    Variant{"palette-4bit.bmp", "palette-4bit.png", 4, 16},
                    Variant{"mono-1bit.bmp", "mono-1bit.png", 1, 2},
                    Variant{"rgb565.bmp", "rgb565.png", 16, 0},
                    Variant{"rgb555.bmp", "rgb555.png", 16, 0},
                    Variant{"rgba-32bit.bmp", "source-alpha.png", 32, 0},
                    Variant{"rgba-v5-bitfields.bmp", "source-alpha.png", 32, 0}),
    [](const testing::TestParamInfo<Variant>& info) {
        std::string name = info.param.file;
        // GoogleTest takes letters, digits and underscores in a test name, so "os2-24bit.bmp"
        // becomes "os2_24bit". Names must also be unique, so two files may not differ in their
        // extension alone.
        name = name.substr(0, name.find('.'));
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST(BmpRead, ResolutionInDotsPerInch) {
    const Picture picture = readFixture("300dpi.bmp"); // 11811 pixels per metre
    // 11811 * 0.0254 is 299.9994, so the reader has to round: cutting off the fraction would give
    // 299.
    EXPECT_EQ(picture.xResolution, 300);
    EXPECT_EQ(picture.yResolution, 300);
    EXPECT_EQ(readFixture("rgb-24bit.bmp").xResolution, 0); // stored as 0: unknown
}

TEST(BmpRead, TopDownRowsWithNegativeHeight) {
    for (const char* name : {"rgb-24bit.bmp", "mono-1bit.bmp", "palette-4bit.bmp"}) {
        SCOPED_TRACE(name);
        Bytes file = fixtureBytes(name);
        // Decoded before the bytes are changed, to serve as the expected picture.
        const Picture bottomUp = bmp().read(file);
        const std::size_t offset = le32(file, 10);
        const std::int32_t height = static_cast<std::int32_t>(le32(file, 22));
        // The row length is worked out from the file size, which requires that nothing follows the
        // pixel data in these fixtures.
        const std::size_t stride = (file.size() - offset) / height;
        // Swaps rows from both ends towards the middle; with an odd height the middle row stays
        // where it is.
        for (std::int32_t row = 0; row < height / 2; ++row) {
            std::swap_ranges(file.begin() + offset + row * stride,
                             file.begin() + offset + (row + 1) * stride,
                             file.begin() + offset + (height - 1 - row) * stride);
        }
        // The rows are now stored in reverse and the negative height says so. The two changes
        // cancel out, and the same picture must come back.
        putLe32(file, 22, static_cast<std::uint32_t>(-height));
        expectSamePicture(bmp().read(file), bottomUp);
    }
}

TEST(BmpRead, SixteenBitLayoutsWithAPlainHeader) {
    // 5-5-5 is what uncompressed 16-bit means; 5-6-5 needs masks after the header.
    const Bytes rgb555 = pixelDataOf(fixtureBytes("rgb555.bmp"));
    expectSamePicture(
        bmp().read(buildBmp({.width = 13, .height = 11, .bits = 16, .pixels = rgb555})),
        readReference("rgb555.png"));
    const Bytes rgb565 = pixelDataOf(fixtureBytes("rgb565.bmp"));
    // Compression 3 announces masks. 0xf800 marks the top five bits as red, 0x07e0 the middle six
    // as green and 0x001f the low five as blue.
    expectSamePicture(bmp().read(buildBmp({.width = 13,
                                           .height = 11,
                                           .bits = 16,
                                           .compression = 3,
                                           .masks = {0xf800, 0x07e0, 0x001f},
                                           .pixels = rgb565})),
                      readReference("rgb565.png"));
}

TEST(BmpRead, AllZeroAlphaMeansOpaque) {
    // Both ways of storing alpha, with every alpha value cleared.
    for (const char* name : {"rgba-32bit.bmp", "rgba-v5-bitfields.bmp"}) {
        SCOPED_TRACE(name);
        Bytes file = fixtureBytes(name);
        // Alpha is the fourth byte of a 32-bit pixel, hence the + 3. Such rows need no padding, so
        // steps of four stay in line with the pixels down to the end of the file.
        for (std::size_t at = le32(file, 10) + 3; at < file.size(); at += 4) {
            file[at] = 0;
        }
        const Picture picture = bmp().read(file);
        EXPECT_FALSE(picture.hasAlpha());
        // The colours must match the reference that has alpha: dropping the alpha values may not
        // touch the other three channels.
        EXPECT_EQ(maxDifference(picture.color, readReference("source-alpha.png").color), 0);
    }
}

TEST(BmpRead, SignatureAndExtensions) {
    EXPECT_TRUE(bmp().matches(fixtureBytes("rgb-24bit.bmp")));
    // One byte is shorter than the signature, so matches has to check the length before it
    // compares.
    EXPECT_FALSE(bmp().matches(Bytes{'B'}));
    EXPECT_FALSE(bmp().matches(Bytes{'M', 'B', 0, 0}));
    // Compares addresses: both extensions lead to the same codec object.
    EXPECT_EQ(codecForExtension("dib"), &bmp());
}

// ---- run-length data crafted byte by byte ----

struct RleCase {
    const char* name;
    int bits;
    int width;
    int height;
    // The stream begins with the bottom row, while expected lists the top row first, so the two
    // run in opposite directions.
    Bytes stream;
    std::vector<std::uint8_t> expected; // palette index per pixel, top row first
};

// Entry 0 is not black, so a skipped pixel that shows entry 0 can be told from memory that was
// merely zeroed.
const std::vector<Rgb> kRlePalette = {{10, 20, 30}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

TEST(BmpRead, RunLengthEscapes) {
    // Data comes in pairs of a count and a value, and a count of 0 makes the second byte an
    // escape: 0 ends the line, 1 ends the bitmap, 2 moves the position, and larger numbers start a
    // literal. In the first case the line end leads to column 0 of the middle row, and the move of
    // 2 right and 1 up leads to column 2 of the top row, where 2 1 2 1 fills the rest.
    const RleCase cases[] = {
        {"rle4",
         4,
         6,
         3,
         {
             0x00, 0x05, 0x12, 0x31, 0x20, 0x00, // literal 5 pixels 1 2 3 1 2, padded to a word
             0x01, 0x30,                         // run of 1 pixel: 3
             0x00, 0x00,                         // end of line
             0x00, 0x02, 0x02, 0x01,             // delta: right 2, up 1 (skips a whole row)
             0x04, 0x21,                         // run of 4: 2 1 2 1
             0x00, 0x01,                         // end of bitmap
         },
         {0, 0, 2, 1, 2, 1, //
          0, 0, 0, 0, 0, 0, //
          1, 2, 3, 1, 2, 3}},
        {"rle8",
         8,
         5,
         3,
         {
             0x02, 0x01,                   // run of 2: 1 1
             0x00, 0x03, 0x02, 0x03, 0x02, // literal 3 pixels 2 3 2, padded to a word
             0x00,                         //
             0x00, 0x00,                   // end of line
             0x03, 0x03,                   // run of 3: 3 3 3
             0x00, 0x01,                   // end of bitmap: the rest keeps entry 0
         },
         {0, 0, 0, 0, 0, //
          3, 3, 3, 0, 0, //
          1, 1, 2, 3, 2}},
        {"rle8-run-past-row-end",
         8,
         2,
         2,
         {
             0x04, 0x01, // run of 4 in a row of 2: the rest is cut off
             0x00, 0x00, // end of line
             0x01, 0x02, // run of 1: 2
             0x00, 0x01, // end of bitmap
         },
         {2, 0, //
          1, 1}},
    };
    for (const RleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Compression 1 means 8-bit run lengths and 2 means 4-bit ones. The colour count in the
        // header stays 0 although the palette has four entries, so the reader must make do with
        // the entries that lie in front of the pixel data.
        const Picture picture = bmp().read(buildBmp({.width = c.width,
                                                     .height = c.height,
                                                     .bits = static_cast<std::uint16_t>(c.bits),
                                                     .compression = c.bits == 8 ? 1u : 2u,
                                                     .palette = kRlePalette,
                                                     .pixels = c.stream}));
        EXPECT_EQ(picture.bitsPerPixel, c.bits);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                EXPECT_EQ(pixelAt(picture.color, x, y), kRlePalette[c.expected[y * c.width + x]])
                    << x << "," << y;
            }
        }
    }
}

TEST(BmpHostile, RunLengthDataBeyondThePictureIsAnError) {
    // The picture is 2 by 1. In the first case the run fills its single row, the line end moves
    // past it, and the second run has no row to go to. This is stricter than a run past the right
    // edge, which the test above expects to be cut off.
    const struct {
        const char* name;
        Bytes stream;
    } cases[] = {
        {"run below the last row", {0x02, 0x01, 0x00, 0x00, 0x02, 0x01, 0x00, 0x01}},
        {"literal below the last row", {0x00, 0x00, 0x00, 0x03, 1, 2, 3, 0, 0x00, 0x01}},
        {"delta below the last row", {0x00, 0x02, 0x00, 0x05, 0x00, 0x01}},
        {"end of line below the last row", {0x00, 0x00, 0x00, 0x00, 0x00, 0x01}},
        {"no end of bitmap", {0x02, 0x01}},
        {"literal cut short", {0x00, 0x05, 0x01, 0x02}},
        {"escape cut short", {0x00}},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(bmp().read(buildBmp({.width = 2,
                                          .height = 1,
                                          .bits = 8,
                                          .compression = 1,
                                          .palette = kRlePalette,
                                          .pixels = c.stream})),
                     Error)
            << c.name;
    }
}

// ---- hostile input ----

TEST(BmpHostile, EveryTruncationIsAnError) {
    for (const char* name : {"rgb-24bit.bmp", "palette-4bit.bmp", "os2-palette-8bit.bmp",
                             "rle8.bmp", "rgba-v5-bitfields.bmp", "rgb565.bmp"}) {
        const Bytes good = fixtureBytes(name);
        // Runs from the empty file to one that lacks just its last byte. For that last size to
        // fail, a fixture must not carry spare bytes after its data.
        for (std::size_t size = 0; size < good.size(); ++size) {
            EXPECT_THROW(bmp().read(ByteView(good).first(size)), Error)
                << name << " cut at " << size;
        }
    }
}

TEST(BmpHostile, BrokenHeadersAreErrors) {
    const Bytes good = fixtureBytes("palette-8bit.bmp");
    const struct {
        const char* name;
        // File offset at which value replaces four bytes of a good file.
        std::size_t at;
        std::uint32_t value;
        const char* message; // part of the message, or null
    } cases[] = {
        {"huge width and height", 18, 100000, "too large"},
        {"huge palette count", 46, 0x7fffffff, "palette"},
        {"palette count past 256", 46, 257, "palette"},
        {"data offset past the end", 10, 0x10000000, "offset"},
        {"data offset inside the header", 10, 20, "offset"},
        {"header size", 14, 41, "header size"},
        {"JPEG compression", 30, 4, "compression 4"},
        {"zero width", 18, 0, nullptr},
        {"negative width", 18, 0xffffff00, nullptr},
        {"height of INT_MIN", 22, 0x80000000, nullptr},
        {"zero bits per pixel", 28, 0, nullptr},
        {"7 bits per pixel", 28, 7, nullptr},
    };
    // 0xffffff00 reads as a width of -256. 0x80000000 is the one height whose sign cannot be
    // turned round in 32 bits, a step that top-down rows would call for.
    for (const auto& c : cases) {
        Bytes bad = good;
        putLe32(bad, c.at, c.value);
        // This case needs both sides to be huge, 100000 * 100000 pixels, but a table row holds one
        // offset, so the height is written here.
        if (c.at == 18 && c.value == 100000) {
            putLe32(bad, 22, 100000);
        }
        if (c.at == 28) { // a 16-bit field followed by compression 0
            bad[28] = static_cast<std::uint8_t>(c.value);
            bad[29] = 0;
        }
        try {
            bmp().read(bad);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Error& e) {
            if (c.message) {
                EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                    << c.name << ": " << e.what();
            }
        }
    }
}

TEST(BmpHostile, ZeroBytesAreAnError) {
    EXPECT_THROW(bmp().read(Bytes(200, 0)), Error);
    // With the signature in place the data gets past the first check, and the header size of 0 has
    // to be refused instead.
    Bytes signedZeros(200, 0);
    signedZeros[0] = 'B';
    signedZeros[1] = 'M';
    EXPECT_THROW(bmp().read(signedZeros), Error);
}

TEST(BmpHostile, DamagedBytesGiveAPictureOrAnError) {
    for (const char* name : {"rle8.bmp", "rgba-v5-bitfields.bmp", "os2-palette-8bit.bmp"}) {
        const Bytes good = fixtureBytes(name);
        // 160 bytes reach beyond the longest header used here: a V5 header ends at 14 + 124 = 138.
        for (std::size_t at = 0; at < std::min<std::size_t>(good.size(), 160); ++at) {
            // Flips the lowest bit, the highest bit and the whole byte, for changes that are
            // small, large or turn a sign.
            for (std::uint8_t flip : {0x01, 0x80, 0xff}) {
                Bytes bad = good;
                bad[at] ^= flip;
                try {
                    // The result does not matter. The test fails if something other than an Error
                    // is thrown or if the reader crashes.
                    bmp().read(bad);
                } catch (const Error&) {
                }
            }
        }
    }
}

// ---- writing ----

Picture pictureOf(FastBitmap bitmap) {
    // Alpha stays empty, which stands for an opaque picture, and the resolution keeps its default.
    Picture picture;
    picture.color = std::move(bitmap);
    return picture;
}

TEST(BmpWrite, TrueColourRoundTripsWithCorrectSizes) {
    // Widths 1 to 4 meet every row padding of 24-bit and 32-bit rows.
    for (int width : {1, 2, 3, 4, 37}) {
        for (int bits : {0, 24, 32}) {
            SCOPED_TRACE(testing::Message() << "width " << width << " bits " << bits);
            Picture picture = pictureOf(gradientBitmap(width, 5));
            for (int i = 0; i < width * 5; ++i) {
                // The values wrap round at 256 and differ from pixel to pixel. The + 1 makes the
                // first one nonzero, since alpha that is zero throughout would be read back as
                // opaque.
                picture.alpha.push_back(static_cast<std::uint8_t>(i * 29 + 1));
            }
            WriteOptions options;
            options.bits = bits;
            const Bytes file = encode(picture, options);
            // With 0 the codec chooses the depth itself, and 24 is expected even though the
            // picture has alpha.
            const int stored = bits == 32 ? 32 : 24;
            // Rounds a row up to a multiple of four bytes: 3 pixels at 24 bits take 9 bytes and
            // are stored in 12.
            const std::size_t stride = (static_cast<std::size_t>(width) * stored / 8 + 3) / 4 * 4;
            EXPECT_EQ(le32(file, 2), file.size());
            EXPECT_EQ(file.size() - le32(file, 10), stride * 5);
            const Picture back = bmp().read(file);
            EXPECT_EQ(back.bitsPerPixel, stored);
            EXPECT_EQ(maxDifference(back.color, picture.color), 0);
            // 24-bit rows have no place for alpha, so it is lost and comes back empty.
            EXPECT_EQ(back.alpha, bits == 32 ? picture.alpha : std::vector<std::uint8_t>{});
        }
    }
}

TEST(BmpWrite, OpaquePictureGetsOpaqueAlphaAt32Bits) {
    WriteOptions options;
    options.bits = 32;
    const Picture back = bmp().read(encode(pictureOf(gradientBitmap(6, 4)), options));
    // 6 * 4 pixels. The fourth byte has to be filled with 255, and the reader then returns these
    // values as alpha rather than leaving it empty.
    EXPECT_EQ(back.alpha, std::vector<std::uint8_t>(24, 255));
}

TEST(BmpWrite, Resolution) {
    Picture picture = pictureOf(gradientBitmap(4, 4));
    // A picture without a resolution is written as 2835 pixels per metre, which reads back as 72
    // dots per inch.
    EXPECT_EQ(le32(encode(picture), 38), 2835u);
    EXPECT_EQ(bmp().read(encode(picture)).xResolution, 72);
    picture.xResolution = 300;
    // Differs from the horizontal value so that a mix-up of the two would show.
    picture.yResolution = 150;
    const Picture back = bmp().read(encode(picture));
    EXPECT_EQ(back.xResolution, 300);
    EXPECT_EQ(back.yResolution, 150);
}

TEST(BmpWrite, PaletteDepths) {
    const struct {
        int bits;
        // Two to the power of bits.
        std::size_t maxColours;
    } cases[] = {{8, 256}, {4, 16}, {1, 2}};
    // An odd width leaves the last byte of a row partly used: 41 pixels take 20.5 bytes at 4 bits,
    // and at 1 bit the sixth byte holds a single pixel.
    const Picture picture = pictureOf(gradientBitmap(41, 29));
    for (const auto& c : cases) {
        for (Dither dither : {Dither::Default, Dither::Stucki, Dither::FloydSteinberg}) {
            SCOPED_TRACE(testing::Message() << c.bits << " bits, dither " << int(dither));
            WriteOptions options;
            options.bits = c.bits;
            options.dither = dither;
            const Picture back = bmp().read(encode(picture, options));
            EXPECT_EQ(back.bitsPerPixel, c.bits);
            EXPECT_GE(back.palette.size(), 2u);
            EXPECT_LE(back.palette.size(), c.maxColours);
            EXPECT_TRUE(everyPixelInPalette(back));
            // At 1 bit the palette is fixed to black and white and not picked from the colours of
            // the picture.
            if (c.bits == 1) {
                for (const Rgb& entry : back.palette) {
                    EXPECT_TRUE(entry == (Rgb{0, 0, 0}) || entry == (Rgb{255, 255, 255}));
                }
            }
        }
    }
}

TEST(BmpWrite, FewColoursSurviveAPaletteExactly) {
    const std::vector<Rgb> colours = {{255, 0, 0}, {0, 128, 0}, {10, 20, 250}, {255, 255, 255}};
    const Picture picture = pictureOf(blockBitmap(19, 13, colours));
    // Four colours fit into 256 and into 16 entries, so reducing the picture must not change a
    // pixel, even with the default dither setting. 1 bit is left out because it has room for two
    // colours.
    for (int bits : {8, 4}) {
        WriteOptions options;
        options.bits = bits;
        EXPECT_EQ(maxDifference(bmp().read(encode(picture, options)).color, picture.color), 0)
            << bits;
    }
}

TEST(BmpWrite, StuckiDithersWhereNearestThresholds) {
    // A grey ramp: nearest colour gives one edge, Stucki a mix whose local density of
    // white follows the ramp.
    FastBitmap ramp(64, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Runs from 0 to 252 across the 64 columns, which fits a byte.
            const auto v = static_cast<std::uint8_t>(x * 4);
            setPixel(ramp, x, y, {v, v, v});
        }
    }
    // Counts white pixels from column from up to but not including to. Red alone is enough,
    // because a 1-bit picture holds just black and white.
    auto whiteInColumns = [](const Picture& p, int from, int to) {
        int white = 0;
        for (int y = 0; y < p.height(); ++y) {
            for (int x = from; x < to; ++x) {
                white += pixelAt(p.color, x, y).r == 255;
            }
        }
        return white;
    };
    WriteOptions options;
    options.bits = 1;
    options.dither = Dither::None;
    const Picture nearest = bmp().read(encode(pictureOf(ramp), options));
    options.dither = Dither::Stucki;
    const Picture stucki = bmp().read(encode(pictureOf(ramp), options));
    // Makes sure the dither option reaches the writer at all, before the pattern is looked at.
    EXPECT_GT(maxDifference(nearest.color, stucki.color), 0);
    // Columns 8..24 are dark grey (32..95): no white by nearest colour, some by Stucki.
    EXPECT_EQ(whiteInColumns(nearest, 8, 24), 0);
    EXPECT_GT(whiteInColumns(stucki, 8, 24), 0);
    // Columns 40 to 55 hold the greys 160 to 220. Both ranges are 16 columns wide, so the counts
    // can be compared directly.
    EXPECT_LT(whiteInColumns(stucki, 8, 24), whiteInColumns(stucki, 40, 56));
}

TEST(BmpWrite, RefusesWhatItCannotWrite) {
    WriteOptions options;
    // 16 bits can be read but not written.
    options.bits = 16;
    EXPECT_THROW(encode(pictureOf(gradientBitmap(4, 4)), options), Error);
    // A picture without pixels has no valid BMP form, so the writer has to refuse it.
    EXPECT_THROW(encode(Picture{}), Error);
}

// ---- ImageMagick's view of our output ----

std::string identify(const Bytes& file) {
    TempDir dir;
    const std::string path = dir.file("out.bmp");
    writeBytes(path, file);
    // The qualified name reaches the shared helper. Without test:: the lookup would stop at this
    // function, which has the same name and takes the bytes.
    return test::identify(path, "%r|%z");
}

TEST(BmpWrite, ImageMagickReadsWhatWeWrote) {
    // The external tool is optional: without it this test is skipped, and the round trips above
    // still check the writer.
    if (!haveTool("identify")) {
        GTEST_SKIP() << "ImageMagick is not installed";
    }
    Picture picture = pictureOf(gradientBitmap(21, 17));
    // Alpha is set for all depths, yet Matte is expected at 32 bits alone, as the other layouts
    // are written without it.
    picture.alpha.assign(21 * 17, 128);
    const struct {
        int bits;
        const char* classAndDepth; // ImageMagick's %r (class, colour space, matte) and %z
    } cases[] = {
        {0, "DirectClass sRGB |8"}, {24, "DirectClass sRGB |8"}, {32, "DirectClass sRGB Matte|8"},
        {8, "PseudoClass sRGB |8"}, {4, "PseudoClass sRGB |4"},  {1, "PseudoClass Gray |1"},
    };
    for (const auto& c : cases) {
        WriteOptions options;
        options.bits = c.bits;
        EXPECT_EQ(identify(encode(picture, options)), c.classAndDepth) << "bits " << c.bits;
    }
}

} // namespace
} // namespace lumigraf::test
