/*
 * Checks the TIFF codec in three stages. Fixtures are read and compared with PAM references,
 * exactly or within a tolerance that suits the encoding. Written files are inspected by Ifd, a
 * small independent directory parser, then read back by the codec and, where installed, examined
 * by tiffinfo and identify. Finally the reader is given cut, altered and hand-built files;
 * buildTiff makes the last kind from a table of tags, so that a case can change a few values of a
 * file known to be good.
 */
#include "platform/Codec.h"
#include "platform/Error.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <sstream>

using namespace lumigraf;
using namespace lumigraf::test;

namespace {

const Codec& tiffCodec() {
    const Codec* codec = codecForExtension("tif");
    if (!codec) {
        // Throwing here makes a missing registration show up as a clear test failure instead of a
        // null pointer dereference.
        throw std::runtime_error("no TIFF codec registered");
    }
    return *codec;
}

Bytes fixtureBytes(const std::string& name) {
    return readBytes(fixture("tiff/" + name));
}

Picture readFixture(const std::string& name) {
    return tiffCodec().read(fixtureBytes(name));
}

// An 8-bit PAM as ImageMagick writes it: grey, grey + alpha, RGB or RGB + alpha.
struct Reference {
    FastBitmap color;
    std::vector<std::uint8_t> alpha; // empty when the reference has none
};

Reference readPam(const std::string& name) {
    const Bytes data = fixtureBytes(name);
    // The whole file is copied into a string only to search for the end of the header; the pixel
    // bytes are taken from data below.
    const std::string text(data.begin(), data.end());
    const std::size_t end = text.find("ENDHDR\n");
    if (end == std::string::npos) {
        throw std::runtime_error(name + " is not a PAM file");
    }
    std::istringstream header(text.substr(0, end));
    int width = 0, height = 0, depth = 0, maxval = 0;
    std::string key;
    // The header is read word by word. Words that are not among these four keys, such as the magic
    // number or the tuple type and its value, are passed over as unknown keys.
    while (header >> key) {
        if (key == "WIDTH") {
            header >> width;
        } else if (key == "HEIGHT") {
            header >> height;
        } else if (key == "DEPTH") {
            header >> depth;
        } else if (key == "MAXVAL") {
            header >> maxval;
        }
    }
    // The seven bytes skipped are "ENDHDR" and its line feed, after which the samples begin.
    const std::uint8_t* p = data.data() + end + 7;
    // The checks come before the first sample is read. The product is computed in std::size_t, and
    // together with the header it must fit into the file, or the loops below would run past the
    // end.
    if (depth < 1 || depth > 4 || maxval < 1 || maxval > 255 ||
        data.size() < end + 7 + std::size_t(width) * height * depth) {
        throw std::runtime_error(name + " is not an 8-bit PAM file");
    }
    Reference ref;
    ref.color = FastBitmap(width, height);
    const bool hasAlpha = depth == 2 || depth == 4;
    if (hasAlpha) {
        ref.alpha.resize(std::size_t(width) * height);
    }
    // Samples are stretched from 0..maxval to 0..255: with a maxval of 15, the value 7 becomes 7 *
    // 255 / 15 = 119.
    const auto scale = [&](std::uint8_t v) { return std::uint8_t(v * 255 / maxval); };
    for (int y = 0; y < height; ++y) {
        // Samples are packed without padding at row ends, so one pointer can move through the
        // whole picture, depth bytes at a time.
        for (int x = 0; x < width; ++x, p += depth) {
            // With one or two samples a pixel, the first is the grey level and serves all three
            // channels.
            const bool grey = depth < 3;
            setPixel(ref.color, x, y,
                     {scale(p[0]), scale(grey ? p[0] : p[1]), scale(grey ? p[0] : p[2])});
            if (hasAlpha) {
                // Alpha is the last sample: p[1] after grey, p[3] after RGB.
                ref.alpha[std::size_t(y) * width + x] = scale(p[depth - 1]);
            }
        }
    }
    return ref;
}

// ---------------------------------------------------------------------------
// Reading fixtures made by other tools

enum class Match {
    Exact,         // lossless: every byte equal
    Rounding,      // 16-bit or CMYK sources: one rounding step apart
    Lossy,         // JPEG: small mean difference (ImageMagick's own decoding is as far off)
    Premultiplied, // associated alpha: colours as exact as premultiplication left them
};

// A fixture, the reference it must match, the expected depth and how closely the colours have to
// agree.
struct ReadCase {
    const char* file;
    const char* reference;
    int bitsPerPixel;
    Match match;
};

std::string caseName(const std::string& file) {
    // The extension is cut and hyphens become underscores, as test names allow neither dots nor
    // hyphens: "rgb-lzw.tif" becomes "rgb_lzw".
    std::string name = file.substr(0, file.find('.'));
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

class TiffRead : public testing::TestWithParam<ReadCase> {};

TEST_P(TiffRead, MatchesTheReferenceOfTheToolThatMadeIt) {
    const ReadCase& c = GetParam();
    const Picture picture = readFixture(c.file);
    const Reference ref = readPam(c.reference);
    EXPECT_EQ(picture.format, "TIFF");
    EXPECT_EQ(picture.bitsPerPixel, c.bitsPerPixel);
    // Size and alpha presence are fatal checks, because the comparisons below index both pictures
    // with the same coordinates.
    ASSERT_EQ(picture.width(), ref.color.width());
    ASSERT_EQ(picture.height(), ref.color.height());
    ASSERT_EQ(picture.hasAlpha(), !ref.alpha.empty());
    if (picture.hasAlpha()) {
        // Alpha has to be exact in each mode; the tolerances below are for colours only.
        EXPECT_EQ(picture.alpha, ref.alpha);
    }
    switch (c.match) {
    case Match::Exact:
        EXPECT_EQ(maxDifference(picture.color, ref.color), 0);
        break;
    case Match::Rounding:
        EXPECT_LE(maxDifference(picture.color, ref.color), 1);
        break;
    case Match::Lossy:
        // 2 x 2 chroma subsampling costs about 5 to 7 on this small picture with
        // hard colour edges; a wrong conversion or swapped channel costs tens.
        EXPECT_LE(meanDifference(picture.color, ref.color), 8.0);
        break;
    case Match::Premultiplied:
        // A colour stored multiplied by alpha a comes back within half a step
        // of the premultiplied value, i.e. about 128 / a of the original.
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const int a = ref.alpha[std::size_t(y) * picture.width() + x];
                const Rgb got = pixelAt(picture.color, x, y);
                const Rgb want = pixelAt(ref.color, x, y);
                for (auto [g, w] : {std::pair{got.r, want.r}, {got.g, want.g}, {got.b, want.b}}) {
                    // The allowed error grows as alpha falls: at a = 255 a channel may differ by
                    // 1, at a = 51 by 5, and at a = 0 the colour is lost and any value passes.
                    EXPECT_LE(std::abs(g - w) * a, 255) << "at " << x << "," << y;
                }
            }
        }
        break;
    }
}

// Most of the RGB fixtures share one reference, so a failure in a single row points at that file's
// compression or layout. The depth column counts the stored bits of a whole pixel, hence 48 for
// 16-bit RGB, 16 for 8-bit grey with alpha and 32 for CMYK.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, TiffRead,
    testing::Values(ReadCase{"rgb-none.tif", "colour.pam", 24, Match::Exact},
                    ReadCase{"rgb-lzw.tif", "colour.pam", 24, Match::Exact},
                    ReadCase{"rgb-lzw-predictor.tif", "colour.pam", 24, Match::Exact},
                    ReadCase{"rgb-deflate.tif", "colour.pam", 24, Match::Exact},
                    ReadCase{"rgb-deflate-32946.tif", "colour.pam", 24, Match::Exact},
                    ReadCase{"rgb-packbits.tif", "colour.pam", 24, Match::Exact},
                    ReadCase{"rgb-tiled.tif", "colour.pam", 24, Match::Exact},
                    ReadCase{"rgb-separate.tif", "colour.pam", 24, Match::Exact},
                    ReadCase{"rgb-separate-tiled.tif", "colour.pam", 24, Match::Exact},
                    ReadCase{"rgb-strips-5-rows.tif", "colour.pam", 24, Match::Exact},
                    ReadCase{"multipage.tif", "colour.pam", 24, Match::Exact},
                    ReadCase{"icc.tif", "colour.pam", 24, Match::Exact},
                    ReadCase{"rgb-jpeg-ycbcr.tif", "colour.pam", 24, Match::Lossy},
                    ReadCase{"rgb-jpeg-rgb.tif", "colour.pam", 24, Match::Lossy},
                    ReadCase{"rgb-jpeg-tiled.tif", "colour.pam", 24, Match::Lossy},
                    ReadCase{"rgb16.tif", "colour16-as-8bit.pam", 48, Match::Rounding},
                    ReadCase{"rgb16-bigendian.tif", "colour16-as-8bit.pam", 48, Match::Rounding},
                    ReadCase{"grey16.tif", "grey16-as-8bit.pam", 16, Match::Rounding},
                    ReadCase{"grey8.tif", "grey.pam", 8, Match::Exact},
                    ReadCase{"grey4.tif", "grey4.pam", 4, Match::Exact},
                    ReadCase{"grey2.tif", "grey2.pam", 2, Match::Exact},
                    ReadCase{"bilevel-minisblack.tif", "bilevel.pam", 1, Match::Exact},
                    ReadCase{"bilevel-miniswhite.tif", "bilevel.pam", 1, Match::Exact},
                    ReadCase{"bilevel-group4.tif", "bilevel.pam", 1, Match::Exact},
                    ReadCase{"palette8.tif", "palette-200.pam", 8, Match::Exact},
                    ReadCase{"palette4.tif", "palette-12.pam", 4, Match::Exact},
                    ReadCase{"palette2.tif", "palette-4.pam", 2, Match::Exact},
                    ReadCase{"palette1.tif", "palette-2.pam", 1, Match::Exact},
                    ReadCase{"rgba-unassociated.tif", "colour-alpha.pam", 32, Match::Exact},
                    ReadCase{"rgba-associated.tif", "colour-alpha.pam", 32, Match::Premultiplied},
                    ReadCase{"grey-alpha.tif", "grey-alpha.pam", 16, Match::Exact},
                    ReadCase{"cmyk.tif", "cmyk-as-srgb.pam", 32, Match::Rounding},
                    ReadCase{"orientation-3.tif", "orientation-3-upright.pam", 24, Match::Exact},
                    ReadCase{"orientation-6.tif", "orientation-6-upright.pam", 24, Match::Exact}),
    [](const testing::TestParamInfo<ReadCase>& info) { return caseName(info.param.file); });

TEST(TiffRead, PalettePicturesCarryTheirColourMap) {
    for (const auto& [file, bits] : {std::pair{"palette8.tif", 8},
                                     {"palette4.tif", 4},
                                     {"palette2.tif", 2},
                                     {"palette1.tif", 1}}) {
        const Picture picture = readFixture(file);
        // The palette has the full size of its depth, such as 256 entries for 8 bits, however many
        // colours the picture uses.
        EXPECT_EQ(picture.palette.size(), std::size_t(1) << bits) << file;
        EXPECT_TRUE(everyPixelInPalette(picture)) << file;
    }
    EXPECT_TRUE(readFixture("rgb-none.tif").palette.empty());
    EXPECT_TRUE(readFixture("grey8.tif").palette.empty());
}

TEST(TiffRead, KeepsTheIccProfile) {
    EXPECT_EQ(readFixture("icc.tif").icc, fixtureBytes("profile.icc"));
    EXPECT_TRUE(readFixture("rgb-none.tif").icc.empty());
}

TEST(TiffRead, ResolutionInCentimetresBecomesDpi) {
    const Picture picture = readFixture("resolution-118-per-cm.tif");
    // 300 dots per inch are about 118.11 per centimetre. A resolution of exactly 118 would give
    // 118 * 2.54 = 299.72 and miss the tolerance.
    EXPECT_NEAR(picture.xResolution, 300.0, 0.01);
    EXPECT_NEAR(picture.yResolution, 300.0, 0.01);
    const Picture none = readFixture("rgb-none.tif");
    // A resolution of 0 stands for a file that does not state one.
    EXPECT_EQ(none.xResolution, 0);
    EXPECT_EQ(none.yResolution, 0);
}

TEST(TiffMatches, RecognisesBothByteOrdersAndBigTiff) {
    // The sv literals keep the zeros inside the heads, which a conversion from a plain C string
    // would cut off.
    const auto matches = [](std::string_view head) {
        return tiffCodec().matches(
            ByteView(reinterpret_cast<const std::uint8_t*>(head.data()), head.size()));
    };
    using namespace std::string_view_literals;
    // The number after the byte-order letters is 42 ('*') for classic TIFF and 43 ('+') for
    // BigTIFF, stored in the order the letters announce. That is why "MM*\0" and "II\0*" are
    // refused below.
    EXPECT_TRUE(matches("II*\0\x08\0\0\0"sv));
    EXPECT_TRUE(matches("MM\0*\0\0\0\x08"sv));
    EXPECT_TRUE(matches("II+\0\x08\0\0\0"sv));
    EXPECT_TRUE(matches("MM\0+\0\x08\0\0"sv));
    EXPECT_FALSE(matches("MM*\0"sv));
    EXPECT_FALSE(matches("II\0*"sv));
    EXPECT_FALSE(matches("II*"sv));
    EXPECT_FALSE(matches("\x89PNG\r\n"sv));
    EXPECT_FALSE(matches(""sv));
    const Bytes bigEndian = fixtureBytes("rgb16-bigendian.tif");
    // Four bytes are enough to decide, so a caller need not supply more of the file.
    EXPECT_TRUE(tiffCodec().matches(ByteView(bigEndian).first(4)));
    // The lookup accepts a leading dot and capitals.
    EXPECT_EQ(codecForExtension(".TIFF"), &tiffCodec());
}

// ---------------------------------------------------------------------------
// Writing

// The first directory of a little-endian classic TIFF, as libtiff writes ours.
class Ifd {
public:
    // The object keeps a reference to data, so the bytes must outlive it.
    explicit Ifd(const Bytes& data) : m_data(data) {
        // The size is tested first so that the fixed positions after it can be read.
        if (data.size() < 8 || data[0] != 'I' || data[1] != 'I' || u16(2) != 42) {
            throw std::runtime_error("not a little-endian TIFF");
        }
        const std::size_t start = u32(4);
        const std::size_t count = u16(start);
        for (std::size_t i = 0; i < count; ++i) {
            // The directory begins with a two-byte count, and each entry takes 12 bytes: tag,
            // type, count and a four-byte value field.
            const std::size_t at = start + 2 + 12 * i;
            Entry entry{static_cast<std::uint16_t>(u16(at + 2)), u32(at + 4), at + 8};
            const std::size_t size = typeSize(entry.type) * entry.count;
            // Values of up to four bytes sit in the entry itself; for longer ones the field holds
            // their offset. Three SHORTs, such as the bits of the RGB samples, take 6 bytes and
            // are therefore stored elsewhere.
            if (size > 4) {
                entry.offset = u32(at + 8);
            }
            // Checking the extent here means that value() and bytes() can later rely on the stored
            // offset, as long as the index stays below the count.
            if (entry.offset + size > data.size()) {
                throw std::runtime_error("TIFF tag data past the end");
            }
            m_entries[u16(at)] = entry;
        }
    }

    bool has(std::uint16_t tag) const { return m_entries.count(tag) != 0; }
    std::uint32_t count(std::uint16_t tag) const { return entry(tag).count; }
    // Element `index` of a SHORT or LONG value.
    std::uint32_t value(std::uint16_t tag, std::size_t index = 0) const {
        const Entry& e = entry(tag);
        // Any type other than SHORT is read as four bytes, so this suits only SHORT and LONG tags.
        return e.type == 3 ? u16(e.offset + 2 * index) : u32(e.offset + 4 * index);
    }
    Bytes bytes(std::uint16_t tag) const {
        const Entry& e = entry(tag);
        // The count is used as a number of bytes, which is right only for types with one-byte
        // elements, such as the JPEG tables.
        return Bytes(m_data.begin() + std::ptrdiff_t(e.offset),
                     m_data.begin() + std::ptrdiff_t(e.offset + e.count));
    }

private:
    struct Entry {
        std::uint16_t type;
        std::uint32_t count;
        std::size_t offset;
    };
    static std::size_t typeSize(std::uint16_t type) {
        // The sizes are those of SHORT (3), LONG (4) and RATIONAL (5); any other type is counted
        // as one byte an element.
        return type == 3 ? 2 : type == 4 ? 4 : type == 5 ? 8 : 1;
    }
    const Entry& entry(std::uint16_t tag) const {
        const auto it = m_entries.find(tag);
        if (it == m_entries.end()) {
            throw std::runtime_error("TIFF tag " + std::to_string(tag) + " missing");
        }
        return it->second;
    }
    // Access through at() turns an offset outside the data into an exception, which also covers a
    // bad directory offset.
    std::uint32_t u16(std::size_t at) const { return m_data.at(at) | m_data.at(at + 1) << 8; }
    std::uint32_t u32(std::size_t at) const { return u16(at) | u16(at + 2) << 16; }

    const Bytes& m_data;
    std::map<std::uint16_t, Entry> m_entries;
};

constexpr std::uint16_t kBitsPerSample = 258;
constexpr std::uint16_t kCompression = 259;
constexpr std::uint16_t kPhotometric = 262;
constexpr std::uint16_t kStripOffsets = 273;
constexpr std::uint16_t kSamplesPerPixel = 277;
constexpr std::uint16_t kRowsPerStrip = 278;
constexpr std::uint16_t kExtraSamples = 338;
constexpr std::uint16_t kJpegTables = 347;

// One write test: bits and compression are what is asked for, and the fields after them are what
// the file must contain. They can differ, since some combinations are stored with another
// compression.
struct WriteCase {
    const char* name;
    int bits;
    Compression compression;
    std::uint32_t code; // compression stored
    int samples;
    int sampleBits;
    int photometric; // 1 min-is-black, 2 RGB, 3 palette, 6 YCbCr
};

const Rgb kBlack{0, 0, 0};
const Rgb kWhite{255, 255, 255};

// Colours that change slowly: JPEG with 2 x 2 chroma subsampling is judged on
// these, since gradientBitmap's 4-pixel blue checks lose about 13 at any quality.
FastBitmap smoothBitmap(int width, int height) {
    FastBitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The terms stay within a byte without clamping. As x stays below width, red runs from
            // 40 to at most 219; green likewise stays between 30 and 229 and blue between 41 and
            // 220.
            setPixel(bitmap, x, y,
                     {std::uint8_t(40 + 180 * x / width), std::uint8_t(30 + 200 * y / height),
                      std::uint8_t(220 - 180 * (x + y) / (width + height))});
        }
    }
    return bitmap;
}

Picture sourceFor(const WriteCase& c) {
    Picture picture;
    // The source suits the expected result. One-bit output gets pure black and white, so it can be
    // compared exactly, and JPEG gets the smooth picture. The choice goes by the stored code, so a
    // JPEG request that ends as LZW still uses the gradient and is held to LZW's exactness.
    picture.color = c.bits == 1   ? blockBitmap(45, 37, {kBlack, kWhite})
                    : c.code == 7 ? smoothBitmap(45, 37)
                                  : gradientBitmap(45, 37);
    if (c.bits == 32) {
        // Only 32-bit cases get an alpha plane; for the others it stays empty, which is also what
        // reading back must return.
        picture.alpha.resize(45 * 37);
        for (std::size_t i = 0; i < picture.alpha.size(); ++i) {
            picture.alpha[i] = static_cast<std::uint8_t>(i * 7); // 0 and 255 included
        }
    }
    return picture;
}

Bytes encode(const Picture& picture, int bits, Compression compression) {
    WriteOptions options;
    options.bits = bits;
    options.compression = compression;
    Bytes out;
    tiffCodec().write(picture, options, out);
    return out;
}

class TiffWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(TiffWrite, StoresWhatWasAskedAndReadsBack) {
    const WriteCase& c = GetParam();
    const Picture source = sourceFor(c);
    const Bytes out = encode(source, c.bits, c.compression);

    // The tags are read directly from the bytes, so a mistake shared by the codec's writer and
    // reader would still show.
    const Ifd ifd(out);
    EXPECT_EQ(ifd.value(kCompression), c.code);
    EXPECT_EQ(ifd.value(kSamplesPerPixel), std::uint32_t(c.samples));
    EXPECT_EQ(ifd.value(kBitsPerSample), std::uint32_t(c.sampleBits));
    EXPECT_EQ(ifd.value(kPhotometric), std::uint32_t(c.photometric));
    EXPECT_EQ(ifd.has(kExtraSamples), c.samples == 4);
    if (c.samples == 4) {
        EXPECT_EQ(ifd.value(kExtraSamples), 2u); // unassociated alpha
    }

    const Picture back = tiffCodec().read(out);
    EXPECT_EQ(back.bitsPerPixel, c.samples * c.sampleBits);
    EXPECT_EQ(back.alpha, source.alpha);
    // Only palette and JPEG output may differ from the source, within a mean tolerance. The
    // bilevel cases fall through to the exact comparison, since their source has just two colours.
    if (c.photometric == 3) {
        EXPECT_TRUE(everyPixelInPalette(back));
        EXPECT_LE(meanDifference(back.color, source.color), 10.0);
    } else if (c.code == 7) {
        EXPECT_LE(meanDifference(back.color, source.color), 4.0);
    } else {
        EXPECT_EQ(maxDifference(back.color, source.color), 0);
    }
}

// These are the names that tiffinfo's output is searched for; a code not listed here is taken as
// Deflate, which among the cases is only 32946.
std::string compressionName(std::uint32_t code) {
    switch (code) {
    case 1:
        return "None";
    case 5:
        return "LZW";
    case 7:
        return "JPEG";
    default:
        return "Deflate";
    }
}

std::string run(const std::string& command, const TempDir& dir) {
    const std::string output = dir.file("output.txt");
    // Standard output and error go into one file, so messages are found in the returned text. The
    // exit status is not looked at; callers judge the text alone.
    std::system((command + " >" + output + " 2>&1").c_str());
    std::ifstream in(output);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_P(TiffWrite, OtherReadersAgree) {
    const bool tiffinfo = haveTool("tiffinfo");
    const bool identify = haveTool("identify");
    if (!tiffinfo && !identify) {
        GTEST_SKIP() << "neither tiffinfo nor identify is installed";
    }
    const WriteCase& c = GetParam();
    const TempDir dir;
    const std::string path = dir.file("written.tif");
    // The path is quoted nowhere in the commands below, so it must not contain spaces.
    writeBytes(path, encode(sourceFor(c), c.bits, c.compression));
    if (tiffinfo) {
        // -D decodes every strip, so damaged data would be reported.
        const std::string info = run("tiffinfo -D " + path, dir);
        EXPECT_NE(info.find("Compression Scheme: " + compressionName(c.code) + "\n"),
                  std::string::npos)
            << info;
        // The line feed in the pattern completes the number: without it, "Bits/Sample: 1" would
        // also be found in "Bits/Sample: 16".
        EXPECT_NE(info.find("Bits/Sample: " + std::to_string(c.sampleBits) + "\n"),
                  std::string::npos)
            << info;
        EXPECT_EQ(info.find("Error"), std::string::npos) << info;
        EXPECT_EQ(info.find("Warning"), std::string::npos) << info;
    }
    if (identify) {
        // The comparison is exact, so a warning from identify fails it as well.
        EXPECT_EQ(run("identify -format '%w %h' " + path, dir), "45 37");
    }
}

// JPEG is stored only for 24-bit colour, where the photometric value becomes 6 (YCbCr); with
// alpha, a palette or one bit, LZW is expected in its place. The default setting must give the
// same tags as uncompressed 24-bit output.
INSTANTIATE_TEST_SUITE_P(
    Options, TiffWrite,
    testing::Values(WriteCase{"default", 0, Compression::Default, 1, 3, 8, 2},
                    WriteCase{"rgb_none", 24, Compression::None, 1, 3, 8, 2},
                    WriteCase{"rgb_lzw", 24, Compression::Lzw, 5, 3, 8, 2},
                    WriteCase{"rgb_jpeg", 24, Compression::Jpeg, 7, 3, 8, 6},
                    WriteCase{"rgb_deflate", 24, Compression::Deflate, 32946, 3, 8, 2},
                    WriteCase{"rgba_none", 32, Compression::None, 1, 4, 8, 2},
                    WriteCase{"rgba_lzw", 32, Compression::Lzw, 5, 4, 8, 2},
                    WriteCase{"rgba_jpeg_keeps_alpha_with_lzw", 32, Compression::Jpeg, 5, 4, 8, 2},
                    WriteCase{"rgba_deflate", 32, Compression::Deflate, 32946, 4, 8, 2},
                    WriteCase{"palette_none", 8, Compression::None, 1, 1, 8, 3},
                    WriteCase{"palette_lzw", 8, Compression::Lzw, 5, 1, 8, 3},
                    WriteCase{"palette_jpeg_becomes_lzw", 8, Compression::Jpeg, 5, 1, 8, 3},
                    WriteCase{"palette_deflate", 8, Compression::Deflate, 32946, 1, 8, 3},
                    WriteCase{"bilevel_none", 1, Compression::None, 1, 1, 1, 1},
                    WriteCase{"bilevel_lzw", 1, Compression::Lzw, 5, 1, 1, 1},
                    WriteCase{"bilevel_jpeg_becomes_lzw", 1, Compression::Jpeg, 5, 1, 1, 1},
                    WriteCase{"bilevel_deflate", 1, Compression::Deflate, 32946, 1, 1, 1}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(TiffWrite, JpegUsesQuality90) {
    // An empty WriteCase has bits and code 0, for which sourceFor gives the gradient without
    // alpha.
    const Bytes out = encode(sourceFor({}), 24, Compression::Jpeg);
    const Bytes tables = Ifd(out).bytes(kJpegTables);
    const std::uint8_t dqt[] = {0xFF, 0xDB};
    // The marker 0xFF, 0xDB starts a quantisation table. Two length bytes and one byte for
    // precision and table number follow, so at[5] is the first table value, the DC step.
    const auto at = std::search(tables.begin(), tables.end(), std::begin(dqt), std::end(dqt));
    // More than five bytes must remain for at[5] to exist. When the marker is not found the
    // distance is 0, so this check covers that case too.
    ASSERT_GT(std::distance(at, tables.end()), std::ptrdiff_t(5)) << "no quantisation table";
    // libjpeg scales the standard luminance DC step 16 to 16 * 20 % = 3 at quality 90.
    EXPECT_EQ(at[5], 3);
}

TEST(TiffWrite, NoExplicitDepthKeepsAlpha) {
    // Only the name and the depth are given and the remaining fields are zero, which yields the
    // gradient with an alpha plane.
    Picture picture = sourceFor({"", 32});
    const Bytes out = encode(picture, 0, Compression::Default);
    EXPECT_EQ(Ifd(out).value(kSamplesPerPixel), 4u);
    EXPECT_EQ(Ifd(out).value(kExtraSamples), 2u);
    EXPECT_EQ(tiffCodec().read(out).alpha, picture.alpha);
}

TEST(TiffWrite, ResolutionAndProfileComeBack) {
    Picture picture;
    picture.color = gradientBitmap(8, 6);
    Picture back = tiffCodec().read(encode(picture, 24, Compression::None));
    // The picture has no resolution set, and the file is expected to state 72 in its place.
    EXPECT_FLOAT_EQ(back.xResolution, 72);
    EXPECT_FLOAT_EQ(back.yResolution, 72);
    EXPECT_TRUE(back.icc.empty());

    picture.xResolution = 300;
    // The two values differ, so swapped axes would be noticed.
    picture.yResolution = 150;
    picture.icc = fixtureBytes("profile.icc");
    back = tiffCodec().read(encode(picture, 24, Compression::Lzw));
    EXPECT_FLOAT_EQ(back.xResolution, 300);
    EXPECT_FLOAT_EQ(back.yResolution, 150);
    EXPECT_EQ(back.icc, picture.icc);
}

TEST(TiffWrite, LargePicturesGoInStripsOfAbout64KB) {
    Picture picture;
    picture.color = smoothBitmap(300, 200); // 900 bytes a row
    for (const Compression compression : {Compression::None, Compression::Jpeg}) {
        const Bytes out = encode(picture, 24, compression);
        const Ifd ifd(out);
        const std::uint32_t rows = ifd.value(kRowsPerStrip);
        EXPECT_GT(ifd.count(kStripOffsets), 1u);
        // With 900 bytes a row, 64 KB hold 72 whole rows (64800 bytes). JPEG strips need a
        // multiple of 16 rows, so they may go up to one block beyond the limit: 80 rows take 72000
        // bytes, within the 79936 allowed.
        EXPECT_LE(rows * 900, 64u * 1024 + (compression == Compression::Jpeg ? 16 * 900 : 0));
        if (compression == Compression::Jpeg) {
            EXPECT_EQ(rows % 16, 0u); // whole blocks of 2 x 2 subsampled rows
        }
        EXPECT_LE(meanDifference(tiffCodec().read(out).color, picture.color), 4.0);
    }
}

TEST(TiffWrite, RefusesWhatItCannotStore) {
    Picture picture;
    picture.color = gradientBitmap(8, 6);
    // The buffer starts with known bytes, so that the last check can tell whether a refused write
    // touched it.
    Bytes out{1, 2, 3};
    WriteOptions options;
    options.bits = 16;
    EXPECT_THROW(tiffCodec().write(picture, options, out), Error);
    // A picture without any pixels has to be refused as well.
    EXPECT_THROW(tiffCodec().write(Picture{}, WriteOptions{}, out), Error);
    EXPECT_EQ(out, (Bytes{1, 2, 3})); // nothing half written
}

// ---------------------------------------------------------------------------
// Damaged and hostile data

TEST(TiffDamaged, EveryCutGivesAnError) {
    // One fixture for each decoding path: strips, tiles, planes, the codecs and
    // libtiff's general conversion.
    for (const char* file :
         {"grey4.tif", "rgb-lzw-predictor.tif", "rgb-tiled.tif", "rgb-separate-tiled.tif",
          "rgb-jpeg-ycbcr.tif", "rgb-jpeg-tiled.tif", "palette8.tif", "bilevel-group4.tif",
          "rgb16-bigendian.tif", "rgba-associated.tif", "cmyk.tif"}) {
        const Bytes data = fixtureBytes(file);
        // The last four bytes only link to a next page, which is never read.
        for (std::size_t size = 0; size + 4 < data.size(); ++size) {
            EXPECT_THROW(tiffCodec().read(ByteView(data).first(size)), Error)
                << file << " cut to " << size << " bytes";
        }
    }
}

TEST(TiffDamaged, FlippedBytesGiveAPictureOrAnError) {
    for (const char* file :
         {"rgb-lzw-predictor.tif", "rgb-separate-tiled.tif", "rgb-jpeg-ycbcr.tif", "palette4.tif",
          "bilevel-group4.tif", "rgba-associated.tif", "cmyk.tif"}) {
        const Bytes good = fixtureBytes(file);
        // Every fifth byte is inverted in turn, each time in a fresh copy, so each result comes
        // from a single damaged byte.
        for (std::size_t at = 0; at < good.size(); at += 5) {
            Bytes bad = good;
            bad[at] ^= 0xFF;
            // Either outcome is accepted, as some bytes affect only a few pixels. An exception of
            // another type still escapes and fails the test.
            try {
                const Picture picture = tiffCodec().read(bad);
                EXPECT_FALSE(picture.color.empty()) << file << " flipped at " << at;
            } catch (const Error&) {
            }
        }
    }
}

TEST(TiffDamaged, ACutSecondPageLeavesTheFirst) {
    const Bytes data = fixtureBytes("multipage.tif");
    const Picture whole = tiffCodec().read(data);
    // The missing 100 bytes belong to the end of the file, where the fixture keeps data that the
    // first page does not need.
    const Picture cut = tiffCodec().read(ByteView(data).first(data.size() - 100));
    EXPECT_EQ(cut.color, whole.color);
}

TEST(TiffDamaged, DataThatIsNoTiffGivesAnError) {
    using namespace std::string_view_literals;
    // Beyond the cut headers, the cases are a directory offset of 0, one far past the end
    // (0x7FFFFFFF), a directory with no entries, one that claims 65535 entries, and a BigTIFF
    // whose offset 16 is just where its 16 bytes end.
    for (const std::string_view data :
         {""sv, "II*"sv, "II*\0"sv, "II*\0\x08\0\0\0"sv, "II*\0\0\0\0\0"sv,
          "II*\0\xff\xff\xff\x7f"sv, "II*\0\x08\0\0\0\0\0\0\0\0\0"sv, "MM\0*\0\0\0\x08\xff\xff"sv,
          "II+\0\x08\0\0\0\x10\0\0\0\0\0\0\0"sv}) {
        const ByteView bytes(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
        EXPECT_THROW(tiffCodec().read(bytes), Error) << testing::PrintToString(data);
    }
    const Bytes zeros(4096, 0);
    EXPECT_THROW(tiffCodec().read(zeros), Error);
}

// A little-endian classic TIFF of one directory, each tag a single SHORT (for the
// tags TIFF defines as SHORT) or LONG value, with the pixel data at offset 8.
Bytes buildTiff(const std::map<std::uint16_t, std::uint32_t>& tags, const Bytes& pixels) {
    // Tags that are not in this set, such as the sizes and strip offsets, are written as LONG, so
    // they can carry values above 65535.
    static const std::set<std::uint16_t> shortTags = {258, 259, 262, 274, 277, 284, 296, 339};
    Bytes out = {'I', 'I', 42, 0, 0, 0, 0, 0};
    const auto put16 = [&](std::uint32_t v) {
        out.push_back(std::uint8_t(v));
        out.push_back(std::uint8_t(v >> 8));
    };
    const auto put32 = [&](std::uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    out.insert(out.end(), pixels.begin(), pixels.end());
    // TIFF wants directories at even offsets, so an odd amount of pixel data is padded by one
    // byte.
    if (out.size() % 2) {
        out.push_back(0);
    }
    const auto directory = static_cast<std::uint32_t>(out.size());
    // The header was written with a zero offset because the position of the directory was not yet
    // known. For the eight grey pixels it is 8 + 8 = 16.
    std::memcpy(out.data() + 4, &directory, 4);
    put16(static_cast<std::uint32_t>(tags.size()));
    // The map yields its tags in ascending order, which TIFF requires of a directory.
    for (const auto& [tag, value] : tags) {
        const bool isShort = shortTags.count(tag) != 0;
        put16(tag);
        put16(isShort ? 3 : 4);
        put32(1);
        if (isShort) {
            put16(value);
            // A SHORT fills only the first half of the four-byte value field, so the rest is
            // padded.
            put16(0);
        } else {
            put32(value);
        }
    }
    // A next-directory offset of 0 marks the last page.
    put32(0);
    return out;
}

// 4 x 2 grey pixels in one uncompressed strip.
const Bytes kGreyPixels = {0, 40, 80, 120, 160, 200, 240, 255};
// The strip starts at offset 8, right after the header, and its 8 bytes are 4 * 2 pixels of one
// byte. The cases below change these numbers, so they must stay consistent with kGreyPixels.
const std::map<std::uint16_t, std::uint32_t> kGreyTags = {
    {256, 4}, {257, 2}, {258, 8}, {259, 1}, {262, 1}, {273, 8}, {277, 1}, {278, 2}, {279, 8}};

// Shows that the unchanged file can be read, so that an error in a case below can be put down to
// its changes.
TEST(TiffDamaged, TheHandMadeTiffIsSound) {
    const Picture picture = tiffCodec().read(buildTiff(kGreyTags, kGreyPixels));
    ASSERT_EQ(picture.width(), 4);
    ASSERT_EQ(picture.height(), 2);
    // Pixels are stored row by row: (3, 0) is element 3, which is 120, and (2, 1) is element 4 + 2
    // = 6, which is 240.
    EXPECT_EQ(pixelAt(picture.color, 3, 0), (Rgb{120, 120, 120}));
    EXPECT_EQ(pixelAt(picture.color, 2, 1), (Rgb{240, 240, 240}));
}

struct HostileCase {
    const char* name;
    std::map<std::uint16_t, std::optional<std::uint32_t>> changes; // nullopt removes the tag
    // The default empty text is found in any message, so a case without it only requires that an
    // Error is thrown.
    const char* says = "";                                         // part of the message
};

class TiffHostile : public testing::TestWithParam<HostileCase> {};

TEST_P(TiffHostile, GivesAnErrorWithoutAllocatingForIt) {
    std::map<std::uint16_t, std::uint32_t> tags = kGreyTags;
    for (const auto& [tag, value] : GetParam().changes) {
        if (value) {
            // This overwrites a tag of the sound file or adds one it does not have.
            tags[tag] = *value;
        } else {
            tags.erase(tag);
        }
    }
    try {
        tiffCodec().read(buildTiff(tags, kGreyPixels));
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().says), std::string::npos) << e.what();
    }
}

// Tiles replace the strip tags.
const std::map<std::uint16_t, std::optional<std::uint32_t>> kTiled = {
    {273, std::nullopt}, {278, std::nullopt}, {279, std::nullopt}, {324, 8}, {325, 8}};

std::map<std::uint16_t, std::optional<std::uint32_t>> tiled(std::uint32_t width,
                                                            std::uint32_t height) {
    // The shared changes are copied, so one case's tile size does not reach another.
    auto changes = kTiled;
    changes[322] = width;
    changes[323] = height;
    return changes;
}

// Each entry alters the sound grey file. A byte count of 5 is too short for its 8 pixels, and a 16
// x 16 tile would need 256 bytes where 8 are given. A tile 16384 square would take 268 million
// bytes for a picture of 8 pixels. Compression 5 (LZW) is set in some cases because the stored
// size then says little about the picture size, which leaves the intended fault as the one to be
// found.
INSTANTIATE_TEST_SUITE_P(
    Headers, TiffHostile,
    testing::Values(
        // Compressed, so that only the size is wrong.
        HostileCase{"claims_100000_x_100000",
                    {{256, 100000}, {257, 100000}, {278, 100000}, {259, 5}},
                    "too large"},
        HostileCase{"claims_zero_width", {{256, 0}}},
        HostileCase{"strip_offset_past_the_end", {{273, 1u << 20}}},
        HostileCase{"strip_byte_count_past_the_end", {{279, 1u << 30}}, "strip sizes"},
        HostileCase{"compressed_strip_past_the_end", {{259, 5}, {279, 1u << 30}}, "truncated"},
        HostileCase{"strip_shorter_than_its_rows", {{279, 5}}, "strip sizes"},
        HostileCase{"no_strip_offsets", {{273, std::nullopt}}},
        HostileCase{"tile_16384_square_on_4_x_2", tiled(16384, 16384), "tile size"},
        HostileCase{"tile_width_of_2_to_the_31", tiled(1u << 31, 16), "tile size"},
        HostileCase{"tile_data_shorter_than_a_tile", tiled(16, 16)},
        HostileCase{"5000_samples_per_pixel", {{277, 5000}, {259, 5}}},
        HostileCase{"zero_bits_per_sample", {{258, 0}}},
        HostileCase{"33_bits_per_sample", {{258, 33}, {259, 5}}},
        HostileCase{"unknown_compression", {{259, 34712}}, "compression 34712"},
        HostileCase{"lzw_data_that_is_not_lzw", {{259, 5}}},
        HostileCase{"palette_without_colour_map", {{262, 3}, {258, 4}}},
        HostileCase{"unknown_photometric", {{262, 99}}}),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

} // namespace
