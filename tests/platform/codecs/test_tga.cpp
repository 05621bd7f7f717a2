/*
 * Checks the Targa codec in both directions. Reading is compared with reference pictures and with
 * small files built byte by byte, whose expected pixels can be worked out by hand. Writing runs
 * once for each depth and compression setting: the result is read back, its packets and size are
 * checked in the raw bytes, and ImageMagick is asked about it when installed. The remaining tests
 * cover recognition, truncation and headers whose claims do not fit their data.
 */
#include "platform/Codec.h"
#include "platform/Error.h"
#include "platform/ImageIO.h"
#include "platform/quantize/Quantize.h"
#include "support/TestSupport.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

namespace lumigraf::test {
namespace {

// The codec is looked up by extension, so these tests also depend on its being registered under
// "tga".
const Codec& tga() {
    return *codecForExtension("tga");
}

Picture readFixture(const std::string& name) {
    return tga().read(readBytes(fixture("tga/" + name)));
}

// The references used here are PNG files, so the expected pixels do not come from the Targa reader
// under test.
Picture reference(const std::string& name) {
    return loadPicture(fixture("tga/" + name));
}

Bytes encode(const Picture& picture, const WriteOptions& options) {
    Bytes out;
    tga().write(picture, options, out);
    return out;
}

// What ImageMagick's identify prints for the format, "" when it is not installed.
// An 18-byte header followed by the given bytes.
Bytes targa(int type, int width, int height, int bits, int descriptor, const Bytes& rest = {},
            int mapType = 0, int mapFirst = 0, int mapLength = 0, int mapBits = 0) {
    // Two-byte fields are stored low byte first: a width of 300 becomes 0x2C, 0x01. Byte 0, the
    // length of the image ID, stays 0, and tests that need an ID patch it afterwards. The four
    // zeros before the width are the picture's origin.
    Bytes file = {0,
                  static_cast<std::uint8_t>(mapType),
                  static_cast<std::uint8_t>(type),
                  static_cast<std::uint8_t>(mapFirst),
                  static_cast<std::uint8_t>(mapFirst >> 8),
                  static_cast<std::uint8_t>(mapLength),
                  static_cast<std::uint8_t>(mapLength >> 8),
                  static_cast<std::uint8_t>(mapBits),
                  0,
                  0,
                  0,
                  0,
                  static_cast<std::uint8_t>(width),
                  static_cast<std::uint8_t>(width >> 8),
                  static_cast<std::uint8_t>(height),
                  static_cast<std::uint8_t>(height >> 8),
                  static_cast<std::uint8_t>(bits),
                  static_cast<std::uint8_t>(descriptor)};
    file.insert(file.end(), rest.begin(), rest.end());
    return file;
}

std::vector<std::uint8_t> alphaOf(const Picture& picture) {
    if (picture.hasAlpha()) {
        return picture.alpha;
    }
    // A picture without an alpha plane counts as fully opaque, so it compares equal to a reference
    // whose plane is filled with 255.
    return std::vector<std::uint8_t>(std::size_t(picture.width()) * picture.height(), 255);
}

// One fixture and what reading it should give; palette says whether the picture is expected to
// carry one.
struct FixtureCase {
    const char* file;
    const char* reference;
    int bits;
    bool alpha;
    bool palette;
};

TEST(Tga, ReadsImageMagickFilesOfEveryTypeAndOrigin) {
    const FixtureCase cases[] = {
        {"truecolor-24.tga", "colors.png", 24, false, false},
        {"truecolor-24-rle.tga", "colors.png", 24, false, false},
        {"truecolor-24-top-left.tga", "colors.png", 24, false, false},
        {"truecolor-24-top-right.tga", "colors.png", 24, false, false},
        {"colormapped-8.tga", "colors.png", 8, false, true},
        {"colormapped-8-rle.tga", "colors.png", 8, false, true},
        {"grey-8.tga", "grey.png", 8, false, false},
        {"grey-8-rle.tga", "grey.png", 8, false, false},
        {"alpha-32.tga", "alpha.png", 32, true, false},
        {"alpha-32-rle-top-left.tga", "alpha.png", 32, true, false},
    };
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.file);
        const Picture picture = readFixture(c.file);
        const Picture expected = reference(c.reference);
        EXPECT_EQ(picture.format, "TGA");
        EXPECT_EQ(picture.bitsPerPixel, c.bits);
        EXPECT_EQ(picture.hasAlpha(), c.alpha);
        EXPECT_EQ(picture.palette.empty(), !c.palette);
        // The formats here are lossless, so no difference at all is accepted, whatever the origin
        // or packing.
        EXPECT_EQ(maxDifference(picture.color, expected.color), 0);
        EXPECT_EQ(alphaOf(picture), alphaOf(expected));
    }
}

TEST(Tga, PatternFileWithKvoExtensionLoadsAs32BitsWithAlpha) {
    TempDir dir;
    const Bytes data = readBytes(fixture("tga/alpha-32.tga"));
    const Picture expected = reference("alpha.png");
    // The same bytes are loaded under each name, so a failure points at the handling of the
    // extension. The upper-case name checks that case does not matter.
    for (const char* name : {"pattern.kvo", "PATTERN.KVO", "x.targa", "x.vda", "x.icb", "x.vst"}) {
        writeBytes(dir.file(name), data);
        const Picture picture = loadPicture(dir.file(name));
        EXPECT_EQ(picture.bitsPerPixel, 32) << name;
        EXPECT_EQ(picture.alpha, expected.alpha) << name;
        EXPECT_EQ(maxDifference(picture.color, expected.color), 0) << name;
    }
}

TEST(Tga, DecodesHandMadeLayouts) {
    struct Case {
        const char* what;
        Bytes file;
        // The descriptor decides the order: without 0x20 the bottom row is stored first, and 0x10
        // runs the columns from right to left. The bytes 1, 2, 3, 4 in a 2 x 2 picture with 0x10
        // therefore give 4, 3 in the top row and 2, 1 in the bottom row.
        std::vector<Rgb> colors;         // left to right, top to bottom
        std::vector<std::uint8_t> alpha; // empty: no alpha plane
        // The expected bitsPerPixel, which may differ from the header: a 15-bit file reports 16,
        // and a colour-mapped one the 8 bits of its index, not the size of its map entries.
        int bits;
    };
    // Pixels are stored blue first, so the bytes 1, 2, 3 become {3, 2, 1}. Sixteen-bit values hold
    // five bits a channel: 0x08, 0x21 is 0x2108, with 8 in each channel, and 8 * 255 / 31 rounds
    // to 66; its top bit is clear, so alpha is 0. With a map starting at entry 5, index 6 selects
    // the second stored entry. In the run-length case 0x84 repeats the value 50 for (0x84 & 0x7F)
    // + 1 = 5 pixels, across the end of the first three-pixel row.
    const Case cases[] = {
        {"15-bit 5-5-5, attribute bit ignored",
         targa(2, 2, 1, 15, 0, {0x1F, 0x80, 0xE0, 0x7F}),
         {{0, 0, 255}, {255, 255, 0}},
         {},
         16},
        {"16-bit with the attribute bit as alpha",
         targa(2, 3, 1, 16, 1, {0x00, 0xFC, 0xE0, 0x03, 0x08, 0x21}),
         {{255, 0, 0}, {0, 255, 0}, {66, 66, 66}},
         {255, 0, 0},
         16},
        {"colour map of 16-bit entries from entry 5",
         targa(1, 2, 1, 8, 0, {0x00, 0x7C, 0x1F, 0x00, 6, 5}, 1, 5, 2, 16),
         {{0, 0, 255}, {255, 0, 0}},
         {},
         8},
        {"colour map of 32-bit entries carries alpha",
         targa(1, 2, 1, 8, 8, {10, 20, 30, 0, 40, 50, 60, 200, 1, 0}, 1, 0, 2, 32),
         {{60, 50, 40}, {30, 20, 10}},
         {200, 0},
         8},
        {"index outside the colour map is black",
         targa(1, 2, 1, 8, 0, {1, 2, 3, 0, 9}, 1, 0, 1, 24),
         {{3, 2, 1}, {0, 0, 0}},
         {},
         8},
        {"right-to-left columns, bottom-up rows",
         targa(3, 2, 2, 8, 0x10, {1, 2, 3, 4}),
         {{4, 4, 4}, {3, 3, 3}, {2, 2, 2}, {1, 1, 1}},
         {},
         8},
        {"top-down right-to-left",
         targa(3, 2, 2, 8, 0x30, {1, 2, 3, 4}),
         {{2, 2, 2}, {1, 1, 1}, {4, 4, 4}, {3, 3, 3}},
         {},
         8},
        {"16-bit grey with alpha",
         targa(3, 2, 1, 16, 8, {7, 255, 9, 128}),
         {{7, 7, 7}, {9, 9, 9}},
         {255, 128},
         16},
        // Many writers leave the fourth byte zero and declare no attribute bits.
        {"32-bit, alpha all zero, no attribute bits: opaque",
         targa(2, 2, 1, 32, 0, {1, 2, 3, 0, 4, 5, 6, 0}),
         {{3, 2, 1}, {6, 5, 4}},
         {255, 255},
         32},
        {"32-bit, alpha all zero, 8 attribute bits: transparent",
         targa(2, 2, 1, 32, 8, {1, 2, 3, 0, 4, 5, 6, 0}),
         {{3, 2, 1}, {6, 5, 4}},
         {0, 0},
         32},
        {"32-bit, some alpha, no attribute bits: alpha kept",
         targa(2, 2, 1, 32, 0, {1, 2, 3, 0, 4, 5, 6, 90}),
         {{3, 2, 1}, {6, 5, 4}},
         {0, 90},
         32},
        {"run packets crossing row ends",
         targa(11, 3, 2, 8, 0x20, {0x84, 50, 0x00, 60}),
         {{50, 50, 50}, {50, 50, 50}, {50, 50, 50}, {50, 50, 50}, {50, 50, 50}, {60, 60, 60}},
         {},
         8},
        {"raw and run packets of 24 bits",
         targa(10, 3, 1, 24, 0x20, {0x00, 1, 2, 3, 0x81, 4, 5, 6}),
         {{3, 2, 1}, {6, 5, 4}, {6, 5, 4}},
         {},
         24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture picture = tga().read(c.file);
        // The size must match before pixels are compared, since the loop derives its coordinates
        // from the width.
        ASSERT_EQ(picture.width() * picture.height(), static_cast<int>(c.colors.size()));
        for (int i = 0; i < static_cast<int>(c.colors.size()); ++i) {
            // Row-major order: in a picture three pixels wide, i = 4 is column 1 of row 1.
            EXPECT_EQ(pixelAt(picture.color, i % picture.width(), i / picture.width()), c.colors[i])
                << "pixel " << i;
        }
        EXPECT_EQ(picture.alpha, c.alpha);
        EXPECT_EQ(picture.bitsPerPixel, c.bits);
    }
}

TEST(Tga, SkipsImageIdAndToleratesVersion2Footer) {
    Bytes file = targa(2, 1, 1, 24, 0, {'h', 'e', 'l', 'l', 'o', 10, 20, 30});
    // The length byte turns the first five data bytes, "hello", into the image ID. A reader that
    // did not skip them would take the letters for the pixel.
    file[0] = 5;
    // An extension area and the footer pointing at it.
    const std::size_t extension = file.size();
    file.resize(file.size() + 495, 0);
    // The extension area starts with its own size, low byte first: 0x01EF is 495, the number of
    // bytes just added.
    file[extension] = 0xEF;
    file[extension + 1] = 0x01;
    for (int i = 0; i < 4; ++i) {
        // The footer begins with the offset of the extension area, here 18 + 8 = 26, in four bytes
        // with the lowest first.
        file.push_back(static_cast<std::uint8_t>(extension >> (8 * i)));
    }
    // The second offset, of the developer directory, is 0 because there is none. With the
    // signature and its closing zero the footer comes to 4 + 4 + 17 + 1 = 26 bytes.
    file.insert(file.end(), 4, 0);
    const std::string signature = "TRUEVISION-XFILE.";
    file.insert(file.end(), signature.begin(), signature.end());
    file.push_back(0);
    const Picture picture = tga().read(file);
    EXPECT_EQ(pixelAt(picture.color, 0, 0), (Rgb{30, 20, 10}));
    EXPECT_TRUE(tga().matches(file));
}

// Equal colours in blocks, so that run-length packets have something to do.
Picture writerSource() {
    Picture picture;
    picture.color = gradientBitmap(150, 9);
    const FastBitmap blocks =
        blockBitmap(60, 9, {{255, 0, 0}, {0, 0, 0}, {250, 250, 250}, {0, 90, 200}}, 20);
    // The blocks cover columns 90 to 149 and the gradient keeps the rest, so each row offers
    // material for both runs and raw packets.
    blocks.drawTo(picture.color, 90, 0);
    picture.alpha.resize(150 * 9);
    for (std::size_t i = 0; i < picture.alpha.size(); ++i) {
        // The product wraps at 256. As 7 is odd, the 1350 pixels go through all 256 alpha values.
        picture.alpha[i] = static_cast<std::uint8_t>(i * 7);
    }
    return picture;
}

// Packets of a run-length file, checked to stay within one row each.
void expectPacketsWithinRows(const Bytes& file, int width, int height, int pixelBytes,
                             std::size_t start) {
    std::size_t position = start;
    for (int row = 0; row < height; ++row) {
        int x = 0;
        while (x < width) {
            // A fatal check ends this function here, before a short file could be read past its
            // end.
            ASSERT_LT(position, file.size());
            // The low seven bits hold the pixel count less one, and the high bit marks a run. With
            // three bytes a pixel, 0x84 means 5 pixels stored in 3 bytes, whereas 0x02 means 3
            // pixels stored in 9.
            const int packet = file[position++];
            const int count = (packet & 0x7F) + 1;
            x += count;
            position += (packet & 0x80) ? pixelBytes : count * pixelBytes;
        }
        // A packet that crosses the end of the row leaves x too large: five pixels from column 148
        // would give 153 instead of 150.
        EXPECT_EQ(x, width) << "row " << row;
    }
}

// One writer setting. A depth of 0 leaves the choice to the codec, and the tests expect 24 bits
// for it.
struct WriterCase {
    int bits;
    bool rle;
};

// GoogleTest finds this overload through the namespace of WriterCase and uses it in failure
// messages; without it the parameter would be shown as raw bytes.
void PrintTo(const WriterCase& c, std::ostream* out) {
    *out << c.bits << " bits" << (c.rle ? ", run-length" : "");
}

class TgaWriter : public testing::TestWithParam<WriterCase> {};

TEST_P(TgaWriter, OurReaderGetsBackWhatWasWritten) {
    const WriterCase c = GetParam();
    const Picture source = writerSource();
    WriteOptions options;
    options.bits = c.bits;
    options.rle = c.rle;
    const Bytes file = encode(source, options);
    const Picture back = tga().read(file);
    ASSERT_EQ(back.width(), source.width());
    ASSERT_EQ(back.height(), source.height());
    EXPECT_TRUE(tga().matches(file));
    // Byte 2 is the image type. The run-length types are 9 to 11 and their uncompressed
    // counterparts 1 to 3.
    EXPECT_EQ(file[2] >= 9, c.rle);
    // Depths 1, 4 and 8 are all expected to take one byte a pixel in the file.
    const int pixelBytes = c.bits == 32 ? 4 : (c.bits == 0 || c.bits == 24) ? 3 : 1;
    // The pixels follow the 18-byte header and the colour map, whose length is in bytes 5 and 6,
    // at three bytes an entry. A map of 256 entries puts them at 18 + 768 = 786; without a map
    // they start at 18.
    const std::size_t start = 18 + std::size_t(file[5] | file[6] << 8) * 3;
    if (c.rle) {
        expectPacketsWithinRows(file, source.width(), source.height(), pixelBytes, start);
    } else {
        // The last 26 bytes are the footer. For 24 bits the whole file is 18 + 1350 * 3 + 26 =
        // 4094 bytes.
        EXPECT_EQ(file.size(), start + std::size_t(150 * 9 * pixelBytes) + 26);
    }

    switch (c.bits) {
    case 0:
    case 24:
        EXPECT_EQ(back.bitsPerPixel, 24);
        EXPECT_EQ(maxDifference(back.color, source.color), 0);
        EXPECT_FALSE(back.hasAlpha());
        break;
    case 32:
        EXPECT_EQ(back.bitsPerPixel, 32);
        EXPECT_EQ(maxDifference(back.color, source.color), 0);
        EXPECT_EQ(back.alpha, source.alpha);
        break;
    default: {
        // Every pixel is the palette entry the colour reduction chose for it.
        const quantize::IndexedImage expected =
            quantize::reduce(source.color, c.bits, Dither::None);
        // Four-bit pictures come back as 8 bits too, because the file stores a whole byte for each
        // index.
        EXPECT_EQ(back.bitsPerPixel, 8);
        if (c.bits == 1) {
            EXPECT_TRUE(back.palette.empty()); // grey
        } else {
            EXPECT_EQ(back.palette, expected.palette);
        }
        for (int y = 0; y < back.height(); ++y) {
            for (int x = 0; x < back.width(); ++x) {
                // The reduction was repeated above without dithering, so this holds only while the
                // writer makes the same choices from the same source.
                ASSERT_EQ(pixelAt(back.color, x, y),
                          expected.palette[expected.indices[std::size_t(y) * back.width() + x]])
                    << x << "," << y;
            }
        }
        break;
    }
    }
}

TEST_P(TgaWriter, ImageMagickReadsTheFile) {
    const WriterCase c = GetParam();
    TempDir dir;
    const std::string path = dir.file("out.tga");
    WriteOptions options;
    options.bits = c.bits;
    options.rle = c.rle;
    writeBytes(path, encode(writerSource(), options));
    const std::string info = identify(path, "%w %h %z %r %[orientation]");
    // An empty answer is taken to mean that the tool is missing, so the test is skipped instead of
    // failed.
    if (info.empty()) {
        GTEST_SKIP() << "ImageMagick's identify is not installed";
    }
    // The double space in the strings without "Matte" is the empty place of that word and has to
    // stay. "TopLeft" means that the writer stores the top row first.
    const char* expected = nullptr;
    switch (c.bits) {
    case 32:
        expected = "150 9 8 DirectClass sRGB Matte TopLeft";
        break;
    case 1:
        expected = "150 9 8 DirectClass Gray  TopLeft";
        break;
    case 4:
    // Both depths give the same answer, since a 4-bit picture is also stored with 8-bit indices.
    case 8:
        expected = "150 9 8 PseudoClass sRGB  TopLeft";
        break;
    default:
        expected = "150 9 8 DirectClass sRGB  TopLeft";
        break;
    }
    EXPECT_EQ(info, expected);
    const std::string compression = identify(path, "%C");
    EXPECT_EQ(compression, c.rle ? "RLE" : "None");
}

INSTANTIATE_TEST_SUITE_P(Settings, TgaWriter,
                         testing::Values(WriterCase{0, false}, WriterCase{24, false},
                                         WriterCase{24, true}, WriterCase{32, false},
                                         WriterCase{32, true}, WriterCase{8, false},
                                         WriterCase{8, true}, WriterCase{4, true},
                                         WriterCase{1, false}, WriterCase{1, true}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ within the suite, hence names such as "24bitsRle".
                             return std::to_string(info.param.bits) + "bits" +
                                    (info.param.rle ? "Rle" : "Raw");
                         });

TEST(Tga, WritesOpaqueAlphaFor32BitsWhenThePictureHasNone) {
    Picture source;
    source.color = gradientBitmap(5, 4);
    WriteOptions options;
    options.bits = 32;
    const Picture back = tga().read(encode(source, options));
    // The 5 x 4 source has 20 pixels, each of which must come back opaque.
    EXPECT_EQ(back.alpha, std::vector<std::uint8_t>(20, 255));
}

TEST(Tga, RefusesDepthsItCannotWrite) {
    Picture source;
    source.color = gradientBitmap(5, 4);
    WriteOptions options;
    options.bits = 16;
    Bytes out;
    EXPECT_THROW(tga().write(source, options, out), Error);
}

TEST(Tga, RecognisesTargaButNoOtherFormat) {
    for (const auto& entry : std::filesystem::directory_iterator(fixture("tga"))) {
        // The directory also holds the PNG references, which must not be offered as Targa files.
        if (entry.path().extension() == ".tga") {
            // Comparing addresses checks that the very codec registered for "tga" was chosen.
            EXPECT_EQ(codecForContent(readBytes(entry.path())), &tga()) << entry.path();
        }
    }
    // Other formats' heads: none is Targa.
    std::vector<Bytes> others = {
        {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 1},
        {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0},
        {'B', 'M', 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 40, 0, 0, 0, 1, 0},
        {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0x0A, 5, 1, 8, 0, 0, 0, 0, 22, 0, 14, 0, 72, 0, 72, 0, 0, 0, 0, 0},
        {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0, 0x68, 4, 0, 0, 22, 0},
        {0, 0, 2, 0, 1, 0, 32, 32, 0, 0, 5, 0, 5, 0, 0xA8, 8, 0, 0, 22, 0},
        {0, 0, 2, 0, 1, 0, 0, 0, 0, 0, 5, 0, 5, 0, 0xA8, 8, 0, 0, 22, 0},
        {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0},
        {'P', '6', '\n', '2', ' ', '2', '\n', '2', '5', '5', '\n', 1, 2, 3, 4, 5, 6, 7, 8, 9},
        {0, 0, 0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A, 0, 0, 0, 0, 0, 0},
    };
    // A 10 x 24 WBMP: type 0, fixed header 0, width 10 (Targa's true-colour RLE type),
    // height 24, rows of two bytes.
    Bytes wbmp = {0, 0, 10, 24};
    wbmp.resize(4 + 48, 0);
    others.push_back(wbmp);
    // Targa has no signature at its start, so the match has to rest on plausible header fields.
    // Several heads come close: an icon starts with 0, 0, 1 and a cursor with 0, 0, 2, which read
    // as Targa image types 1 and 2.
    for (const Bytes& head : others) {
        EXPECT_FALSE(tga().matches(head)) << int(head[0]) << " " << int(head[1]);
    }
}

TEST(Tga, TruncatedFilesGiveAnError) {
    for (const char* name : {"truecolor-24.tga", "truecolor-24-rle.tga", "colormapped-8-rle.tga",
                             "alpha-32-rle-top-left.tga", "grey-8.tga"}) {
        const Bytes data = readBytes(fixture(std::string("tga/") + name));
        // Each shorter length is tried down to the loss of a single byte, so the test suits only
        // files whose last byte the reader needs.
        for (std::size_t size = 0; size < data.size(); ++size) {
            EXPECT_THROW(tga().read(ByteView(data).first(size)), Error) << name << " at " << size;
        }
    }
}

TEST(Tga, HostileHeadersGiveAnErrorWithoutAllocating) {
    // Each file breaks one expectation. 65535 x 4000 pixels of 24 bits would need about 786 MB,
    // while 100 bytes follow. The run 0x84 asks for 5 pixels in a picture of 4, and the raw packet
    // 0x02 for 3 in a picture of 2.
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"zero bytes", Bytes(64, 0)},
        {"65535 x 65535 raw", targa(2, 65535, 65535, 24, 0, Bytes(100, 1))},
        {"65535 x 65535 run-length", targa(10, 65535, 65535, 24, 0, Bytes(100, 0xFF))},
        // Within the pixel limit, but far beyond what the data can hold.
        {"65535 x 4000 raw", targa(2, 65535, 4000, 24, 0, Bytes(100, 1))},
        {"65535 x 4000 run-length", targa(10, 65535, 4000, 32, 0, Bytes(1000, 0xFF))},
        {"zero width", targa(2, 0, 5, 24, 0, Bytes(100, 1))},
        {"run past the end of the picture", targa(11, 2, 2, 8, 0, {0x84, 7})},
        {"raw packet past the end of the picture", targa(11, 2, 1, 8, 0, {0x02, 7, 7, 7})},
        {"colour map missing", targa(1, 2, 1, 8, 0, {0, 0}, 1, 0, 200, 24)},
        {"colour-mapped without a map", targa(1, 2, 1, 8, 0, {0, 0})},
        {"unsupported depth", targa(2, 2, 1, 12, 0, Bytes(6, 1))},
        {"Huffman-coded type", targa(32, 2, 1, 8, 0, Bytes(6, 1))},
        {"interleaved rows", targa(3, 2, 1, 8, 0x40, Bytes(6, 1))},
        {"image ID past the end",
         [] {
             Bytes file = targa(3, 1, 1, 8, 0, {5});
             // The header now promises 200 bytes of image ID, but only one byte follows it.
             file[0] = 200;
             return file;
         }()},
    };
    for (const auto& c : cases) {
        // A std::bad_alloc from trying to reserve the claimed size would not count as an Error and
        // would fail the case.
        EXPECT_THROW(tga().read(c.file), Error) << c.what;
    }
}

} // namespace
} // namespace lumigraf::test
