/*
 * Checks the PCX codec from both sides: reading is compared with reference pictures and hand-built
 * byte strings, writing with a round trip through the same reader and with what ImageMagick
 * reports. All access goes through the codec registered for the extension, so registration and
 * content detection are exercised along the way. Small files come from a builder that lays out the
 * 128-byte header, which lets a test set a single field to a bad value. Writer tests share one
 * source picture and run once for each bit depth setting.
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

// Returns the registered object itself, not a copy: the detection test compares its address with
// what codecForContent finds.
const Codec& pcx() {
    return *codecForExtension("pcx");
}

Picture readFixture(const std::string& name) {
    return pcx().read(readBytes(fixture("pcx/" + name)));
}

Bytes encode(const Picture& picture, const WriteOptions& options) {
    Bytes out;
    pcx().write(picture, options, out);
    return out;
}

// What ImageMagick's identify prints for the format, "" when it is not installed.
void put16(Bytes& out, std::size_t at, int value) {
    // Low byte first, as PCX stores its numbers: 300 is 0x012C and becomes 0x2C, 0x01. Bits above
    // the sixteenth are dropped, and the caller must leave room for two bytes.
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// A 128-byte header followed by the given bytes.
Bytes pcxFile(int bits, int planes, int width, int height, int bytesPerLine, const Bytes& data,
              int version = 5, int encoding = 1, int xMin = 0, int yMin = 0) {
    // Fields not set below stay zero, among them the resolution and the palette held in the
    // header.
    Bytes file(128, 0);
    file[0] = 0x0A;
    file[1] = static_cast<std::uint8_t>(version);
    file[2] = static_cast<std::uint8_t>(encoding);
    file[3] = static_cast<std::uint8_t>(bits);
    put16(file, 4, xMin);
    put16(file, 6, yMin);
    // The window's maxima are inclusive, hence the minus one: width 3 from column 100 is stored as
    // 100 and 102. A width of 0 therefore gives a window that ends before it starts.
    put16(file, 8, xMin + width - 1);
    put16(file, 10, yMin + height - 1);
    file[65] = static_cast<std::uint8_t>(planes);
    // Counts the bytes of one plane's line, so a full scanline takes this many times the number of
    // planes.
    put16(file, 66, bytesPerLine);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

TEST(Pcx, ReadsFilesOfEveryLayout) {
    const struct {
        const char* file;
        const char* reference;
        // Bits per pixel over all planes together: four planes of 1 bit count as 4, the same as
        // one plane of packed 4-bit pixels.
        int bits;
        std::size_t paletteSize;
    } cases[] = {
        {"rgb-24.pcx", "colors.png", 24, 0},      {"palette-8.pcx", "colors.png", 8, 256},
        {"mono-1.pcx", "mono.png", 1, 2},         {"ega-4-planes.pcx", "ega-4.png", 4, 16},
        {"packed-4-bit.pcx", "ega-4.png", 4, 16}, {"packed-2-bit.pcx", "packed-2.png", 2, 4},
        {"two-pages.dcx", "colors.png", 8, 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Picture picture = readFixture(c.file);
        // The references are PNG files, so an error in the PCX reader can't also be in the
        // expected pixels. The two-page file is compared with one picture, as a single page is
        // returned.
        const Picture expected = loadPicture(fixture(std::string("pcx/") + c.reference));
        EXPECT_EQ(picture.format, "PCX");
        EXPECT_EQ(picture.bitsPerPixel, c.bits);
        EXPECT_EQ(picture.palette.size(), c.paletteSize);
        EXPECT_FALSE(picture.hasAlpha());
        EXPECT_EQ(maxDifference(picture.color, expected.color), 0);
    }
}

TEST(Pcx, DcxLoadsByExtensionAndByContent) {
    TempDir dir;
    const Bytes data = readBytes(fixture("pcx/two-pages.dcx"));
    // The last name has another format's extension, so loading it works only if the content
    // decides over the name.
    for (const char* name : {"fax.dcx", "fax.DCX", "misnamed.jpg"}) {
        writeBytes(dir.file(name), data);
        const Picture picture = loadPicture(dir.file(name));
        EXPECT_EQ(picture.width(), 23) << name;
        EXPECT_EQ(picture.format, "PCX") << name;
    }
}

TEST(Pcx, DecodesHandMadeLayouts) {
    // In the packed cases a byte with its top two bits set is a count in its low six bits, and the
    // next byte is the value repeated. 0xC6, 9 thus stands for six nines, enough for 3 planes of 2
    // bytes. Other bytes stand for themselves.
    const struct {
        const char* what;
        Bytes file;
        std::vector<Rgb> colors; // left to right, top to bottom
    } cases[] = {
        // One run of six bytes fills the red, green and blue planes of a 2 x 1 line.
        {"run across planes", pcxFile(8, 3, 2, 1, 2, {0xC6, 9}), {{9, 9, 9}, {9, 9, 9}}},
        // The run of 5 is cut at the end of the first 3-byte line; the second line
        // starts afresh.
        {"run cut at the end of the scanline",
         pcxFile(8, 3, 1, 2, 1, {0xC5, 7, 1, 2, 3}),
         {{7, 7, 7}, {1, 2, 3}}},
        {"padded lines and a window",
         [] {
             // 3 pixels in lines of 4 bytes: the fourth byte is padding.
             Bytes file =
                 pcxFile(8, 3, 3, 1, 4, {1, 2, 3, 99, 4, 5, 6, 99, 7, 8, 9, 99}, 5, 0, 100, 200);
             // Encoding 0 means the bytes are stored as they are, plane after plane. The first
             // pixel takes the first byte of each plane, 1, 4 and 7, and the window's offset of
             // 100,200 must not move or widen the picture.
             return file;
         }(),
         {{1, 4, 7}, {2, 5, 8}, {3, 6, 9}}},
        {"bytes of 0xC0 and above stored as runs of one",
         pcxFile(8, 3, 1, 1, 1, {0xC1, 0xC0, 0xC1, 0xFF, 0x05}),
         {{0xC0, 0xFF, 0x05}}},
        // Version 3 carries no palette: the standard EGA colours apply.
        {"EGA planes without a palette",
         pcxFile(1, 4, 2, 1, 1, {0x80, 0x40, 0x80, 0x40}, 3, 0),
         {{0xAA, 0x00, 0xAA}, {0x55, 0xFF, 0x55}}},
    };
    // In the EGA case each plane gives one bit of the colour index, the first plane the lowest.
    // The first pixel is set in planes 0 and 2, index 1 + 4 = 5, magenta; the second in planes 1
    // and 3, index 2 + 8 = 10, light green.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture picture = pcx().read(c.file);
        // The colour list also states the expected size. This has to stop the case on a mismatch,
        // since the loop below turns list positions into coordinates by the picture's width.
        ASSERT_EQ(picture.width() * picture.height(), static_cast<int>(c.colors.size()));
        for (int i = 0; i < static_cast<int>(c.colors.size()); ++i) {
            EXPECT_EQ(pixelAt(picture.color, i % picture.width(), i / picture.width()), c.colors[i])
                << "pixel " << i;
        }
    }
}

TEST(Pcx, ReadsTheAlphaPlaneOfFourPlanes) {
    // Two bytes per plane: red 1, 2, green 3, 4, blue 5, 6, alpha 7, 200. The data has to be
    // unpacked here, since 200 is 0xC8 and would start a run in the packed form.
    const Picture picture = pcx().read(pcxFile(8, 4, 2, 1, 2, {1, 2, 3, 4, 5, 6, 7, 200}, 5, 0));
    EXPECT_EQ(picture.bitsPerPixel, 32);
    EXPECT_EQ(pixelAt(picture.color, 1, 0), (Rgb{2, 4, 6}));
    EXPECT_EQ(picture.alpha, (std::vector<std::uint8_t>{7, 200}));
}

Picture writerSource() {
    Picture picture;
    // The width is odd on purpose for the tests: 141 bytes per plane line must be padded to 142.
    // The smooth part on the left has many colours, the blocks on the right just three.
    picture.color = gradientBitmap(141, 9);
    const FastBitmap blocks = blockBitmap(41, 9, {{255, 0, 0}, {0, 0, 0}, {192, 192, 192}}, 20);
    blocks.drawTo(picture.color, 100, 0);
    picture.alpha.resize(141 * 9);
    for (std::size_t i = 0; i < picture.alpha.size(); ++i) {
        // Wraps at 256, so entry 51 is 255 and entry 52 is 4. Neighbouring values differ, which
        // makes a shifted or swapped alpha line show.
        picture.alpha[i] = static_cast<std::uint8_t>(i * 5);
    }
    picture.xResolution = 150;
    picture.yResolution = 150;
    return picture;
}

struct WriterCase {
    // 0 leaves the choice to the writer, which is why the stored depth is a field of its own.
    int bits;         // the option
    int storedBits;   // bits per pixel of the file
    const char* info; // identify's "%z %r" (depth, class and colour space)
};

void PrintTo(const WriterCase& c, std::ostream* out) {
    *out << c.bits << " bits";
}

class PcxWriter : public testing::TestWithParam<WriterCase> {};

TEST_P(PcxWriter, OurReaderGetsBackWhatWasWritten) {
    const WriterCase c = GetParam();
    const Picture source = writerSource();
    WriteOptions options;
    options.bits = c.bits;
    const Bytes file = encode(source, options);
    EXPECT_TRUE(pcx().matches(file));
    // The line length is a 16-bit number with its low byte here, and that byte alone decides
    // whether it is even.
    EXPECT_EQ(file[66] % 2, 0) << "lines hold an even number of bytes";
    const Picture back = pcx().read(file);
    ASSERT_EQ(back.width(), source.width());
    ASSERT_EQ(back.height(), source.height());
    EXPECT_EQ(back.bitsPerPixel, c.storedBits);
    EXPECT_EQ(back.xResolution, 150);
    if (c.storedBits >= 24) {
        EXPECT_EQ(maxDifference(back.color, source.color), 0);
        // Alpha survives at 32 bits alone. At 24 bits it must come back empty, not as a plane of
        // opaque values.
        EXPECT_EQ(back.alpha, c.storedBits == 32 ? source.alpha : std::vector<std::uint8_t>{});
        return;
    }
    // Every pixel is the palette entry the colour reduction chose for it.
    const quantize::IndexedImage expected =
        quantize::reduce(source.color, c.storedBits, Dither::None);
    // Colours are compared, not indices, so the order of the stored palette doesn't matter. The
    // check relies on the writer reducing the colours just as the undithered call above does, with
    // the palette size set by the stored depth.
    for (int y = 0; y < back.height(); ++y) {
        for (int x = 0; x < back.width(); ++x) {
            ASSERT_EQ(pixelAt(back.color, x, y),
                      expected.palette[expected.indices[std::size_t(y) * back.width() + x]])
                << x << "," << y;
        }
    }
}

TEST_P(PcxWriter, ImageMagickReadsTheFile) {
    const WriterCase c = GetParam();
    TempDir dir;
    const std::string path = dir.file("out.pcx");
    WriteOptions options;
    options.bits = c.bits;
    writeBytes(path, encode(writerSource(), options));
    const std::string info = identify(path, "%w %h %z %r");
    // An empty answer is taken to mean that the tool is absent, and the test is skipped instead of
    // failing.
    if (info.empty()) {
        GTEST_SKIP() << "ImageMagick's identify is not installed";
    }
    // The text is compared exactly, so the trailing spaces in the expected strings count.
    EXPECT_EQ(info, std::string("141 9 ") + c.info);
}

// The suffix is built from the option and not the stored depth: 0 and 8 are both stored as 8 bits,
// and test names within a suite must differ.
INSTANTIATE_TEST_SUITE_P(Settings, PcxWriter,
                         testing::Values(WriterCase{0, 8, "8 PseudoClass sRGB "},
                                         WriterCase{8, 8, "8 PseudoClass sRGB "},
                                         WriterCase{24, 24, "8 DirectClass sRGB "},
                                         WriterCase{32, 32, "8 DirectClass sRGB Matte"},
                                         WriterCase{4, 4, "1 PseudoClass sRGB "},
                                         WriterCase{1, 1, "1 PseudoClass Gray "}),
                         [](const auto& info) { return std::to_string(info.param.bits) + "bits"; });

TEST(Pcx, DefaultIsOnePlaneOf8BitsWithTheTrailingPalette) {
    const Bytes file = encode(writerSource(), WriteOptions{});
    EXPECT_EQ(file[1], 5);
    EXPECT_EQ(file[3], 8);
    EXPECT_EQ(file[65], 1);
    // The trailing palette is 256 entries of 3 bytes behind one marker byte, so the marker stands
    // 768 + 1 bytes before the end.
    EXPECT_EQ(file[file.size() - 769], 0x0C);
}

TEST(Pcx, RecognisesPcxAndDcxButNoOtherFormat) {
    for (const auto& entry : std::filesystem::directory_iterator(fixture("pcx"))) {
        if (entry.path().extension() == ".pcx" || entry.path().extension() == ".dcx") {
            EXPECT_EQ(codecForContent(readBytes(entry.path())), &pcx()) << entry.path();
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(fixture("tga"))) {
        // TGA has no signature at its start, so its first bytes could pass a loose check of the
        // PCX header.
        EXPECT_FALSE(pcx().matches(readBytes(entry.path()))) << entry.path();
    }
    Bytes damaged = readBytes(fixture("pcx/palette-8.pcx"));
    damaged[3] = 3; // 3 bits per pixel does not exist
    EXPECT_FALSE(pcx().matches(damaged));
    // The valid depth is put back first, so that the encoding is the one thing left to refuse.
    damaged[3] = 8;
    damaged[2] = 7; // nor does encoding 7
    EXPECT_FALSE(pcx().matches(damaged));
}

TEST(Pcx, TruncatedFilesGiveAnError) {
    for (const char* name : {"rgb-24.pcx", "palette-8.pcx", "ega-4-planes.pcx", "two-pages.dcx"}) {
        // A DCX file has a 4-byte signature and then 4-byte page offsets, low byte first, so the
        // second page's offset starts at byte 8. A cut beyond it would leave the first page
        // complete and readable, and no error would be due.
        const Bytes data = readBytes(fixture(std::string("pcx/") + name));
        // The first page of the DCX file ends where the second begins.
        const std::size_t end =
            data[0] == 0x0A ? data.size() : std::size_t(data[8] | data[9] << 8 | data[10] << 16);
        for (std::size_t size = 0; size < end; ++size) {
            EXPECT_THROW(pcx().read(ByteView(data).first(size)), Error) << name << " at " << size;
        }
    }
}

TEST(Pcx, HostileFilesGiveAnErrorWithoutAllocating) {
    Bytes noMarker = readBytes(fixture("pcx/palette-8.pcx"));
    // Clears the byte in front of the 768 palette bytes, which leaves the palette in place but
    // without its mark.
    noMarker[noMarker.size() - 769] = 0;
    Bytes dcxOutside = readBytes(fixture("pcx/two-pages.dcx"));
    // Overwrites the upper half of the first page's 32-bit offset, which then is at least
    // 0x7FFF0000, far past the end of the file.
    put16(dcxOutside, 6, 0x7FFF);
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"palette marker missing", noMarker},
        {"zero bytes", Bytes(200, 0)},
        {"65535 x 65535", pcxFile(8, 3, 65535, 65535, 65535, Bytes(100, 0xFF))},
        // Within the pixel limit, but far beyond what the data can hold.
        {"65535 x 4000", pcxFile(8, 3, 65535, 4000, 65535, Bytes(1000, 0xFF))},
        {"65535 x 4000 uncompressed", pcxFile(8, 1, 65535, 4000, 65535, Bytes(1000, 0), 5, 0)},
        {"window ending before it starts", pcxFile(8, 3, 0, 1, 2, Bytes(100, 0), 5, 1, 10)},
        {"lines shorter than the width", pcxFile(8, 3, 10, 1, 4, Bytes(100, 0))},
        {"unsupported layout", pcxFile(4, 3, 2, 1, 2, Bytes(100, 0))},
        {"unknown encoding", pcxFile(8, 3, 2, 1, 2, Bytes(100, 0), 5, 2)},
        {"DCX page outside the file", dcxOutside},
        {"DCX without pages", Bytes{0xB1, 0x68, 0xDE, 0x3A, 0, 0, 0, 0}},
    };
    // Sizes matter here as much as damage: 65535 x 4000 is about 262 million pixels claimed by
    // 1000 bytes of data. The ten-pixel line at 8 bits needs 10 bytes but declares 4, and the
    // reversed window runs from column 10 to 9.
    for (const auto& c : cases) {
        EXPECT_THROW(pcx().read(c.file), Error) << c.what;
    }
}

} // namespace
} // namespace lumigraf::test
