/*
 * Tests the ICO and CUR codec from three sides: reading stored fixtures, reading icon files
 * assembled byte by byte, and reading back what the codec itself writes. In the hand-built route,
 * bitmapEntry lays out one image, iconFile puts the directory in front of it, and ico() parses the
 * result. In the writer route, encode turns a Picture and WriteOptions into bytes, which go back
 * through the reader or to ImageMagick's identify. The last tests cut files short or patch single
 * header fields and expect an Error.
 */
#include "platform/Codec.h"
#include "platform/Error.h"
#include "platform/ImageIO.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

namespace lumigraf::test {
namespace {

// Returns the codec by reference so that tests can compare its address with what codecForContent
// gives, which shows that the very same object was chosen.
const Codec& ico() {
    return *codecForExtension("ico");
}

Bytes encode(const Picture& picture, const WriteOptions& options) {
    Bytes out;
    ico().write(picture, options, out);
    return out;
}

// What ImageMagick's identify prints for the format, "" when it is not installed.
void put16(Bytes& out, std::uint32_t value) {
    // Low byte first, as icon and bitmap headers are little-endian. The casts drop the higher
    // bits, so a value above 65535 loses its upper half.
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void put32(Bytes& out, std::uint32_t value) {
    // The low half goes out before the high half, which keeps all four bytes little-endian:
    // 0x00100001 becomes 01 00 10 00.
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}
// Overwrites four bytes in place, little-endian, so the file keeps its length and all later
// offsets stay valid. The caller must make sure that at + 4 does not pass the end.
void set32(Bytes& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// A bitmap entry: pixels top row first, each a palette index or 0xAARRGGBB; `masked`
// sets AND-mask bits.
Bytes bitmapEntry(int width, int height, int bits, const std::vector<Rgb>& palette,
                  const std::vector<std::uint32_t>& pixels, const std::vector<bool>& masked,
                  bool withMask = true) {
    Bytes out;
    // This and the next ten fields make up the 40-byte info header that the value 40 announces.
    put32(out, 40);
    put32(out, width);
    // An icon bitmap states twice its real height, because the colour rows and the mask rows count
    // together. The doubling stays even when withMask is false.
    put32(out, 2 * height);
    put16(out, 1);
    put16(out, bits);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    // States the real palette length, so a palette shorter than 1 << bits can be stored: three
    // colours at 8 bits take 12 bytes, not 1024.
    put32(out, static_cast<std::uint32_t>(palette.size()));
    put32(out, 0);
    for (const Rgb& c : palette) {
        // Palette entries are stored blue, green, red and a zero byte.
        out.insert(out.end(), {c.b, c.g, c.r, 0});
    }
    // Rows are padded to a multiple of four bytes. Two pixels at 24 bits are 48 bits, (48 + 31) /
    // 32 = 2 words, so 8 bytes; two pixels at 4 bits still take 4.
    const std::size_t stride = (std::size_t(width) * bits + 31) / 32 * 4;
    const std::size_t maskStride = (std::size_t(width) + 31) / 32 * 4;
    // Bitmap rows are stored bottom row first while `pixels` has the top row first, so y runs
    // downwards.
    for (int y = height - 1; y >= 0; --y) {
        Bytes row(stride, 0);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[std::size_t(y) * width + x];
            if (bits >= 24) {
                // Writes the low byte first, so 0x102030 is stored as 30 20 10, which is blue,
                // green, red. At 32 bits the fourth byte is the alpha from the top of the value.
                for (int i = 0; i < bits / 8; ++i) {
                    row[x * bits / 8 + i] = static_cast<std::uint8_t>(p >> (8 * i));
                }
            } else {
                // Packs indices from the high bits down. At 4 bits, x = 0 shifts by 4 and x = 1 by
                // 0, so both share byte 0; at 1 bit, x = 3 shifts by 4. The OR keeps the
                // neighbours already placed in the byte.
                row[x * bits / 8] |= static_cast<std::uint8_t>(p << (8 - bits - (x * bits) % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    // With withMask false the loop never starts and `masked` is not read, so callers may then pass
    // an empty vector.
    for (int y = height - 1; withMask && y >= 0; --y) {
        Bytes row(maskStride, 0);
        for (int x = 0; x < width; ++x) {
            if (masked[std::size_t(y) * width + x]) {
                // The leftmost pixel is the top bit of its byte: x = 0 sets 0x80, x = 9 sets 0x40
                // in the second byte.
                row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// An icon (type 1) or cursor (type 2) file of the given entries; the directory's own
// size fields are left 0, as they are for 256-pixel entries.
Bytes iconFile(const std::vector<Bytes>& entries, int type = 1) {
    Bytes out;
    put16(out, 0);
    put16(out, type);
    put16(out, static_cast<std::uint32_t>(entries.size()));
    // The first image follows the 6-byte header and one 16-byte record per entry, so with a single
    // entry it starts at 22. Images are appended below in the same order, which is what makes the
    // running offset right.
    std::size_t offset = 6 + 16 * entries.size();
    for (const Bytes& entry : entries) {
        out.insert(out.end(), {0, 0, 0, 0});
        put16(out, 1);
        // Each record claims 32 bits whatever the entry really holds, so the reader can learn the
        // true depth only from the entry's own header.
        put16(out, 32);
        put32(out, static_cast<std::uint32_t>(entry.size()));
        put32(out, static_cast<std::uint32_t>(offset));
        offset += entry.size();
    }
    for (const Bytes& entry : entries) {
        out.insert(out.end(), entry.begin(), entry.end());
    }
    return out;
}

// Gives a picture without an alpha plane a fully opaque one, so that a missing plane and a plane
// of 255s compare as equal.
std::vector<std::uint8_t> alphaOf(const Picture& picture) {
    if (picture.hasAlpha()) {
        return picture.alpha;
    }
    return std::vector<std::uint8_t>(std::size_t(picture.width()) * picture.height(), 255);
}

// Colours of the visible pixels agree; what a fully transparent pixel holds is no one's concern.
void expectSameVisiblePixels(const Picture& actual, const Picture& expected) {
    // A size mismatch has to end the helper here, as the loops below index both pictures with the
    // size of `actual`. The ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(actual.width(), expected.width());
    ASSERT_EQ(actual.height(), expected.height());
    const std::vector<std::uint8_t> alpha = alphaOf(expected);
    EXPECT_EQ(alphaOf(actual), alpha);
    // Counting first gives one failure for the whole picture instead of one for each wrong pixel.
    int differing = 0;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (alpha[std::size_t(y) * actual.width() + x] != 0 &&
                !(pixelAt(actual.color, x, y) == pixelAt(expected.color, x, y))) {
                ++differing;
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(Ico, ReadsImageMagickIconsTakingTheLargestEntry) {
    const struct {
        const char* file;
        const char* reference;
        int bits;
    } cases[] = {
        {"three-sizes-32-bit.ico", "three-sizes-largest.png", 32},
        {"png-256-entry.ico", "png-256-entry.png", 32},
        {"palette-16-masked.ico", "palette-16-masked.png", 4},
        {"palette-256.ico", "palette-256.png", 8},
        {"mono-masked.ico", "mono-masked.png", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Picture picture = ico().read(readBytes(fixture(std::string("ico/") + c.file)));
        EXPECT_EQ(picture.format, "ICO");
        EXPECT_EQ(picture.bitsPerPixel, c.bits);
        expectSameVisiblePixels(picture, loadPicture(fixture(std::string("ico/") + c.reference)));
    }
}

TEST(Ico, CursorLoadsLikeTheIcon) {
    TempDir dir;
    Bytes data = readBytes(fixture("ico/three-sizes-32-bit.ico"));
    // Byte 2 is the low byte of the type field; changing 1 to 2 turns the icon into a cursor and
    // leaves the images untouched.
    data[2] = 2;
    writeBytes(dir.file("pointer.cur"), data);
    const Picture picture = loadPicture(dir.file("pointer.cur"));
    EXPECT_EQ(picture.format, "CUR");
    EXPECT_EQ(codecForContent(data), &ico());
    expectSameVisiblePixels(picture, loadPicture(fixture("ico/three-sizes-largest.png")));
}

// The 2 x 2 entry is the deepest and the two 4 x 3 entries differ only in depth and pixel index,
// so size must be compared before depth. iconFile writes the same size and depth fields for all
// three, so a choice based on the directory could not tell them apart.
TEST(Ico, PrefersTheLargestThenTheDeepestEntryByItsOwnHeader) {
    const std::vector<Rgb> grey = {{10, 10, 10}, {20, 20, 20}};
    const Bytes small32 =
        bitmapEntry(2, 2, 32, {}, std::vector<std::uint32_t>(4, 0xFF0000FF), std::vector<bool>(4));
    const Bytes large1 =
        bitmapEntry(4, 3, 1, grey, std::vector<std::uint32_t>(12, 0), std::vector<bool>(12));
    const Bytes large8 =
        bitmapEntry(4, 3, 8, grey, std::vector<std::uint32_t>(12, 1), std::vector<bool>(12));
    // The expected entry is last in one order and first in the other, so taking simply the first
    // or the last entry fails one of them.
    for (const auto& order : {std::vector<Bytes>{small32, large1, large8},
                              std::vector<Bytes>{large8, small32, large1}}) {
        const Picture picture = ico().read(iconFile(order));
        EXPECT_EQ(picture.width(), 4);
        EXPECT_EQ(picture.bitsPerPixel, 8);
        // Index 1 occurs only in the 8-bit entry, so this colour shows that its pixels were
        // decoded and not those of the 1-bit one.
        EXPECT_EQ(pixelAt(picture.color, 3, 2), (Rgb{20, 20, 20}));
    }
}

TEST(Ico, AppliesTheMaskOrTheAlphaChannel) {
    const std::vector<Rgb> palette = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}};
    // Masks the top-left and bottom-right pixels. Flipping the rows or the columns would give the
    // opposite diagonal, so a wrong mask order cannot pass unnoticed.
    const std::vector<bool> someMasked = {true, false, false, true};
    const struct {
        const char* what;
        Bytes entry;
        std::vector<Rgb> colors;
        std::vector<std::uint8_t> alpha; // empty: no alpha plane
    } cases[] = {
        {"8-bit with a short palette and the mask",
         bitmapEntry(2, 2, 8, palette, {0, 1, 2, 1}, someMasked),
         {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}, {255, 0, 0}},
         {0, 255, 255, 0}},
        {"4-bit without masked pixels has no alpha plane",
         bitmapEntry(2, 2, 4, palette, {2, 1, 0, 2}, std::vector<bool>(4)),
         {{0, 0, 255}, {255, 0, 0}, {0, 0, 0}, {0, 0, 255}},
         {}},
        {"24-bit with the mask",
         bitmapEntry(2, 2, 24, {}, {0x102030, 0x405060, 0x708090, 0xA0B0C0}, someMasked),
         {{0x10, 0x20, 0x30}, {0x40, 0x50, 0x60}, {0x70, 0x80, 0x90}, {0xA0, 0xB0, 0xC0}},
         {0, 255, 255, 0}},
        {"32-bit whose alpha is all zero uses the mask",
         bitmapEntry(2, 2, 32, {}, {0x102030, 0x405060, 0x708090, 0xA0B0C0}, someMasked),
         {{0x10, 0x20, 0x30}, {0x40, 0x50, 0x60}, {0x70, 0x80, 0x90}, {0xA0, 0xB0, 0xC0}},
         {0, 255, 255, 0}},
        {"32-bit with alpha ignores the mask",
         bitmapEntry(2, 2, 32, {}, {0x80102030, 0xFF405060, 0x00708090, 0x10A0B0C0},
                     std::vector<bool>(4, true)),
         {{0x10, 0x20, 0x30}, {0x40, 0x50, 0x60}, {0x70, 0x80, 0x90}, {0xA0, 0xB0, 0xC0}},
         {0x80, 0xFF, 0x00, 0x10}},
        {"32-bit without a mask",
         bitmapEntry(2, 2, 32, {}, {0xFF102030, 0xFF405060, 0x00708090, 0xFFA0B0C0}, {}, false),
         {{0x10, 0x20, 0x30}, {0x40, 0x50, 0x60}, {0x70, 0x80, 0x90}, {0xA0, 0xB0, 0xC0}},
         {255, 255, 0, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture picture = ico().read(iconFile({c.entry}));
        ASSERT_EQ(picture.width(), 2);
        ASSERT_EQ(picture.height(), 2);
        for (int i = 0; i < 4; ++i) {
            // Colours are checked under masked pixels too: transparency must not alter what the
            // reader returns for them.
            EXPECT_EQ(pixelAt(picture.color, i % 2, i / 2), c.colors[i]) << "pixel " << i;
        }
        // Compares the plane itself and not alphaOf, so an opaque picture must come back with no
        // plane at all, not with one full of 255.
        EXPECT_EQ(picture.alpha, c.alpha);
    }
}

Picture writerSource(int width, int height) {
    Picture picture;
    picture.color = gradientBitmap(width, height);
    picture.alpha.resize(std::size_t(width) * height);
    for (std::size_t i = 0; i < picture.alpha.size(); ++i) {
        // The cast wraps at 256, so pixel 23 gets 253 and pixel 24 gets 8. As 11 is odd, the first
        // 256 pixels take all 256 alpha values once, 0 and 255 included.
        picture.alpha[i] = static_cast<std::uint8_t>(i * 11);
    }
    return picture;
}

// One writer setting: the side of the square icon and the colour depth, where 0 leaves the depth
// to the writer.
struct WriterCase {
    int size;
    int bits;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in failure
// messages in place of raw bytes.
void PrintTo(const WriterCase& c, std::ostream* out) {
    *out << c.size << " pixels, " << c.bits << " bits";
}

class IcoWriter : public testing::TestWithParam<WriterCase> {};

TEST_P(IcoWriter, OurReaderGetsBackWhatWasWritten) {
    const WriterCase c = GetParam();
    WriteOptions options;
    options.iconSize = c.size;
    options.bits = c.bits;
    // The source is neither square nor of any tested size, so the writer has to fit 40 x 30 into a
    // square icon in every case.
    const Bytes file = encode(writerSource(40, 30), options);
    EXPECT_TRUE(ico().matches(file));
    const Picture back = ico().read(file);
    EXPECT_EQ(back.width(), c.size);
    EXPECT_EQ(back.height(), c.size);
    // A depth of 0 must come out as 32 bits.
    const int depth = c.bits == 0 ? 32 : c.bits;
    EXPECT_EQ(back.bitsPerPixel, depth);
    if (depth == 32) {
        EXPECT_TRUE(back.hasAlpha());
        // The remaining checks concern the palette, which 32-bit icons do not need.
        return;
    }
    ASSERT_LE(back.palette.size(), std::size_t(1) << depth);
    // Every pixel is one of the palette's colours.
    for (int y = 0; y < back.height(); ++y) {
        for (int x = 0; x < back.width(); ++x) {
            const Rgb colour = pixelAt(back.color, x, y);
            // ASSERT stops at the first stray pixel; a 64 x 64 icon could otherwise report 4096
            // failures.
            ASSERT_NE(std::find(back.palette.begin(), back.palette.end(), colour),
                      back.palette.end())
                << x << "," << y;
        }
    }
}

TEST_P(IcoWriter, ImageMagickReadsTheFile) {
    const WriterCase c = GetParam();
    TempDir dir;
    const std::string path = dir.file("out.ico");
    WriteOptions options;
    options.iconSize = c.size;
    options.bits = c.bits;
    // Opaque, so that identify's count of distinct colours is the palette's.
    Picture source = writerSource(40, 30);
    source.alpha.clear();
    writeBytes(path, encode(source, options));
    // The format asks for width, height, depth and number of distinct colours, giving for example
    // "16 16 4 12|". identify repeats it for each image, so a file with more than one entry would
    // fail the comparison below.
    const std::string info = identify(path, "%w %h %z %k|");
    if (info.empty()) {
        GTEST_SKIP() << "ImageMagick's identify is not installed";
    }
    // identify reports bits per channel for true colour, so 32-bit icons count as 8, while palette
    // icons are expected to show their index depth.
    const int depth = c.bits == 0 || c.bits == 32 ? 8 : c.bits;
    const std::string size = std::to_string(c.size);
    EXPECT_EQ(info.substr(0, info.find_last_of(' ')),
              size + " " + size + " " + std::to_string(depth));
    if (c.bits == 4 || c.bits == 8 || c.bits == 1) {
        // The text after the last space is like "12|"; stoi stops at the bar.
        EXPECT_LE(std::stoi(info.substr(info.find_last_of(' ') + 1)), 1 << c.bits);
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, IcoWriter,
                         testing::Values(WriterCase{16, 32}, WriterCase{32, 32}, WriterCase{64, 0},
                                         WriterCase{16, 4}, WriterCase{32, 8}, WriterCase{64, 8},
                                         WriterCase{32, 4}, WriterCase{32, 1}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, hence forms such as "16px4bits".
                             return std::to_string(info.param.size) + "px" +
                                    std::to_string(info.param.bits) + "bits";
                         });

TEST(Ico, ThirtyTwoBitsAtTheIconSizeAreLossless) {
    const Picture source = writerSource(32, 32);
    WriteOptions options;
    options.bits = 32;
    const Picture back = ico().read(encode(source, options));
    // Colours must match even where alpha is 0, as at pixel 0, so this is stricter than
    // expectSameVisiblePixels.
    EXPECT_EQ(maxDifference(back.color, source.color), 0);
    EXPECT_EQ(back.alpha, source.alpha);
}

TEST(Ico, TransparentColourIsCutOutAtEveryDepth) {
    const Rgb key = {0, 255, 0};
    Picture source;
    source.color = blockBitmap(16, 16, {{200, 10, 10}, key, {10, 10, 200}, {250, 250, 250}}, 4);
    for (int bits : {32, 8, 4, 1}) {
        SCOPED_TRACE(bits);
        WriteOptions options;
        // Equal to the source size, so no scaling mixes colours and each pixel can be compared
        // with its own source pixel.
        options.iconSize = 16;
        options.bits = bits;
        options.transparent = key;
        const Picture back = ico().read(encode(source, options));
        ASSERT_TRUE(back.hasAlpha());
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const bool isKey = pixelAt(source.color, x, y) == key;
                // The source has no alpha plane, so the transparency comes from the key colour
                // alone. At 1 bit the four source colours cannot all survive, yet the cut-out must
                // still be exact.
                ASSERT_EQ(back.alpha[std::size_t(y) * 16 + x], isKey ? 0 : 255) << x << "," << y;
                if (isKey && bits != 32) {
                    // Renderers that draw through the mask leave the screen as it is only
                    // where the colour bits are black.
                    ASSERT_EQ(pixelAt(back.color, x, y), (Rgb{0, 0, 0}));
                }
            }
        }
    }
}

TEST(Ico, RefusesSettingsItCannotWrite) {
    Picture source;
    source.color = gradientBitmap(8, 8);
    Bytes out;
    WriteOptions badSize;
    // The directory stores each side in one byte, with 0 meaning 256, so 300 cannot be expressed.
    badSize.iconSize = 300;
    EXPECT_THROW(ico().write(source, badSize, out), Error);
    WriteOptions badDepth;
    badDepth.bits = 16;
    EXPECT_THROW(ico().write(source, badDepth, out), Error);
}

TEST(Ico, RecognisesIconsAndCursorsButNoOtherFormat) {
    for (const auto& entry : std::filesystem::directory_iterator(fixture("ico"))) {
        // The folder also holds the PNG reference pictures, which this codec is not meant to
        // claim.
        if (entry.path().extension() == ".ico") {
            EXPECT_EQ(codecForContent(readBytes(entry.path())), &ico()) << entry.path();
        }
    }
    // A true-colour TGA without an ID or colour map starts with 0, 0, 2, just like a cursor, so
    // the first bytes alone do not separate the formats.
    for (const char* folder : {"tga", "pcx"}) {
        for (const auto& entry : std::filesystem::directory_iterator(fixture(folder))) {
            EXPECT_FALSE(ico().matches(readBytes(entry.path()))) << entry.path();
        }
    }
    EXPECT_FALSE(ico().matches(Bytes{0, 0, 1, 0, 0, 0})); // no entries
    EXPECT_FALSE(ico().matches(Bytes{0, 0, 3, 0, 1, 0})); // neither icon nor cursor
    EXPECT_FALSE(ico().matches(Bytes(64, 0)));
}

TEST(Ico, TruncatedFilesGiveAnErrorOrThePicture) {
    const struct {
        const char* file;
        std::size_t mayBeMissing; // bytes at the end the reader can do without
    } cases[] = {
        {"three-sizes-32-bit.ico", 4 * 20}, // the AND mask of the 20 x 20 entry
        {"palette-16-masked.ico", 4 * 16},  // the AND mask: then nothing is masked
        {"png-256-entry.ico", 12},          // the PNG's closing chunk
    };
    for (const auto& c : cases) {
        const Bytes data = readBytes(fixture(std::string("ico/") + c.file));
        const Picture whole = ico().read(data);
        // Tries every proper prefix, from the empty file to one byte short of the whole.
        for (std::size_t size = 0; size < data.size(); ++size) {
            const ByteView part = ByteView(data).first(size);
            if (size < data.size() - c.mayBeMissing) {
                EXPECT_THROW(ico().read(part), Error) << c.file << " at " << size;
                continue;
            }
            // In the optional tail both outcomes are accepted, but a picture must have the full
            // width, and an exception of another type still fails the test.
            try {
                EXPECT_EQ(ico().read(part).width(), whole.width()) << c.file << " at " << size;
            } catch (const Error&) {
            }
        }
    }
}

TEST(Ico, HostileFilesGiveAnErrorWithoutAllocating) {
    // A valid 86-byte file: 22 bytes of directory, 40 of header, 16 of pixels and 8 of mask.
    const Bytes good = iconFile(
        {bitmapEntry(2, 2, 32, {}, std::vector<std::uint32_t>(4, 0), std::vector<bool>(4))});
    // Copies the valid file and changes one field, so each case fails for its own reason. Offset
    // 14 holds the entry's size and 18 its offset; from `entry`, the width is at 4, the doubled
    // height at 8, planes and depth at 12 and compression at 16.
    const auto patched = [&](std::size_t at, std::uint32_t value) {
        Bytes file = good;
        set32(file, at, value);
        return file;
    };
    const std::size_t entry = 22; // the bitmap's info header
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"zero bytes", Bytes(64, 0)},
        {"no entries", Bytes{0, 0, 1, 0, 0, 0}},
        {"directory longer than the file", Bytes{0, 0, 1, 0, 9, 0, 1, 2, 3}},
        {"entry offset past the end", patched(18, 100000)},
        {"entry offset inside the directory", patched(18, 2)},
        {"65535 x 65535",
         [&] {
             // At four bytes a pixel these dimensions would need about 17 GB, far more than the
             // file holds, so the header has to be checked against the data present.
             Bytes file = patched(entry + 4, 65535);
             set32(file, entry + 8, 2 * 65535);
             return file;
         }()},
        {"65535 x 4000",
         [&] {
             Bytes file = patched(entry + 4, 65535);
             // The field holds the doubled height, so 8000 means 4000 rows and about 1 GB of
             // pixels.
             set32(file, entry + 8, 8000);
             return file;
         }()},
        {"negative height", patched(entry + 8, 0xFFFFFFFC)},
        {"16-bit colour", patched(entry + 12, 0x100001)},
        {"run-length compression", patched(entry + 16, 1)},
        {"PNG entry claiming 3722309101 x 4008636142",
         iconFile(
             {Bytes{0x89, 'P', 'N',  'G',  0x0D, 0x0A, 0x1A, 0x0A, 0,    0,    0, 13, 'I', 'H',
                    'D',  'R', 0xDD, 0xDD, 0xDD, 0xED, 0xEE, 0xEE, 0xEE, 0xEE, 8, 6,  0,   0,
                    0,    0,   0,    0,    0,    0,    0,    0,    0,    0,    0, 0,  0,   0}})},
        {"truncated PNG entry",
         iconFile({Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0,  0, 13, 'I', 'H',
                         'D',  'R', 0,   0,   0,    16,   0,    0,    0, 16, 8, 6,  0,   0,
                         0,    0,   0,   0,   0,    0,    0,    0,    0, 0,  0, 0}})},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(ico().read(c.file), Error) << c.what;
    }
    // An entry size that runs past the end is cut to the file, which still holds it all.
    EXPECT_EQ(ico().read(patched(14, 0x7FFFFFFF)).width(), 2);
}

} // namespace
} // namespace lumigraf::test
