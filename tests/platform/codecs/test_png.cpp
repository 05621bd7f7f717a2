/*
 * Holds the PNG codec to ImageMagick's view of the same pictures and to its own round trip. For
 * reading, decoded fixtures are compared pixel by pixel with PAM references expanded to 8-bit
 * RGBA. Crafted inputs are made by patching a good file at chunk level, with checksums recomputed
 * so that the intended fault is the one met. Writing tests encode small generated pictures, read
 * them back and compare colours, alpha, palette and metadata. Damaged input must end in a picture
 * or an Error.
 */
#include "platform/Codec.h"
#include "platform/Error.h"
#include "support/TestSupport.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace lumigraf::test {
namespace {

const Codec& png() {
    return *codecForExtension("png");
}

Picture readFixture(const std::string& name) {
    return png().read(readBytes(fixture("png/" + name)));
}

Bytes encode(const Picture& picture, const WriteOptions& options = {}) {
    Bytes out;
    png().write(picture, options, out);
    return out;
}

// A PAM file (as ImageMagick writes it) expanded to 8-bit RGBA: the reference
// pixels. 16-bit samples are rounded to 8 bits, as our reader does.
struct Reference {
    int width = 0;
    int height = 0;
    // Four bytes per pixel, rows from the top with no padding, so pixel x,y starts at 4 * (y *
    // width + x).
    std::vector<std::uint8_t> rgba;
};

Reference readPam(const std::string& path) {
    const Bytes data = readBytes(path);
    const std::string text(data.begin(), data.end());
    // The header is text and the samples after it are binary. Searching a string built from the
    // whole file works because its length is explicit and zero bytes don't end it.
    const std::size_t end = text.find("ENDHDR\n");
    std::istringstream header(text.substr(0, end));
    Reference ref;
    int depth = 0;
    int maxval = 255;
    // Reads word by word. Words that are no known key, such as the format mark or the tuple type
    // with its value, match no branch and are passed over.
    for (std::string key; header >> key;) {
        if (key == "WIDTH") {
            header >> ref.width;
        } else if (key == "HEIGHT") {
            header >> ref.height;
        } else if (key == "DEPTH") {
            header >> depth;
        } else if (key == "MAXVAL") {
            header >> maxval;
        }
    }
    // Skips the seven characters of the end mark, its line feed included.
    const std::uint8_t* p = data.data() + end + 7;
    const int sampleBytes = maxval > 255 ? 2 : 1;
    // Reads from the current pixel: p is captured by reference, so the loop below moves the window
    // along by advancing p.
    auto sample = [&](int i) {
        if (sampleBytes == 1) {
            return static_cast<std::uint8_t>(p[i]);
        }
        const unsigned v = (p[2 * i] << 8) | p[2 * i + 1];
        // Rounds to the nearest instead of cutting off: 128 gives (65280 + 65535) / 131070 = 0,
        // while 129 gives 131325 / 131070 = 1. The largest product, 65535 * 510, still fits 32
        // bits. The scale assumes a maximum of 65535; one-byte samples are taken as they stand.
        return static_cast<std::uint8_t>((v * 255 * 2 + 65535) / (2 * 65535));
    };
    // The depth alone tells the layout: 1 grey, 2 grey with alpha, 3 RGB, 4 RGBA. Grey is repeated
    // into all three colours.
    const bool grey = depth <= 2;
    const bool alpha = depth == 2 || depth == 4;
    for (int i = 0; i < ref.width * ref.height; ++i, p += depth * sampleBytes) {
        ref.rgba.push_back(sample(0));
        ref.rgba.push_back(sample(grey ? 0 : 1));
        ref.rgba.push_back(sample(grey ? 0 : 2));
        ref.rgba.push_back(alpha ? sample(depth - 1) : 255);
    }
    return ref;
}

void expectMatches(const Picture& picture, const Reference& ref) {
    // The size checks come first because the loop indexes both pictures with the reference's size.
    // A failure here leaves this helper but not the calling test.
    ASSERT_EQ(picture.width(), ref.width);
    ASSERT_EQ(picture.height(), ref.height);
    int mismatches = 0;
    for (int y = 0; y < ref.height; ++y) {
        for (int x = 0; x < ref.width; ++x) {
            const std::uint8_t* want = ref.rgba.data() + 4 * (y * ref.width + x);
            const Rgb got = pixelAt(picture.color, x, y);
            // A picture without an alpha plane counts as opaque, matching the 255 the reference
            // gets when its file has no alpha.
            const int alpha = picture.hasAlpha() ? picture.alpha[y * ref.width + x] : 255;
            if (got != Rgb{want[0], want[1], want[2]} || alpha != want[3]) {
                // Three pixels are reported in detail and the rest just counted, so a wholly wrong
                // picture doesn't flood the log.
                if (++mismatches <= 3) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(got.r) << ","
                                  << int(got.g) << "," << int(got.b) << "," << alpha
                                  << ", expected " << int(want[0]) << "," << int(want[1]) << ","
                                  << int(want[2]) << "," << int(want[3]);
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// ---- chunk surgery for crafted files ----

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    // The checksum PNG puts after each chunk: start with all bits set, work from the low bit up,
    // and invert at the end.
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) {
            // Branch-free: 0 - (crc & 1) is all ones when the low bit is set and zero otherwise,
            // so the polynomial is applied just when a one is shifted out.
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

void putBig32(std::uint8_t* p, std::uint32_t v) {
    // PNG stores its numbers high byte first: 100000 is 0x000186A0 and becomes 00 01 86 A0.
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

Bytes chunk(const char* type, const Bytes& payload) {
    // Room for length, type, payload and checksum, so an empty payload still makes a chunk of 12
    // bytes.
    Bytes out(8 + payload.size() + 4);
    putBig32(out.data(), static_cast<std::uint32_t>(payload.size()));
    std::memcpy(out.data() + 4, type, 4);
    std::copy(payload.begin(), payload.end(), out.begin() + 8);
    // The checksum covers the type and the payload but not the length field, hence the start at
    // byte 4 and the 4 extra bytes.
    putBig32(out.data() + 8 + payload.size(), crc32(out.data() + 4, 4 + payload.size()));
    return out;
}

// Offset of the first chunk of the given type.
std::size_t findChunk(const Bytes& file, const char* type) {
    // The walk starts after the 8-byte signature and goes from chunk to chunk by their lengths, so
    // the type's letters occurring inside image data are not mistaken for a chunk.
    std::size_t p = 8;
    while (p + 8 <= file.size()) {
        const std::size_t length =
            (std::size_t(file[p]) << 24) | (file[p + 1] << 16) | (file[p + 2] << 8) | file[p + 3];
        if (std::memcmp(file.data() + p + 4, type, 4) == 0) {
            return p;
        }
        // The stored length counts the payload alone; the other 12 bytes are length, type and
        // checksum.
        p += 12 + length;
    }
    ADD_FAILURE() << "no " << type << " chunk";
    // A missing chunk fails the test but still gives an offset within range, so insertBefore then
    // appends at the end.
    return file.size();
}

int countChunks(const Bytes& file, const char* type) {
    int count = 0;
    for (std::size_t p = 8; p + 8 <= file.size();) {
        const std::size_t length =
            (std::size_t(file[p]) << 24) | (file[p + 1] << 16) | (file[p + 2] << 8) | file[p + 3];
        // Unlike findChunk this walks to the end and takes zero as a normal answer, which suits
        // checks for duplicates.
        count += std::memcmp(file.data() + p + 4, type, 4) == 0;
        p += 12 + length;
    }
    return count;
}

Bytes insertBefore(Bytes file, const char* type, const Bytes& newChunk) {
    // The file comes in by value, so the caller's bytes stay whole and can be used for the next
    // variant.
    file.insert(file.begin() + static_cast<std::ptrdiff_t>(findChunk(file, type)), newChunk.begin(),
                newChunk.end());
    return file;
}

// A small EXIF block: big-endian TIFF header and one IFD with Make = "Lumi".
Bytes tinyExif() {
    // Starts straight at the TIFF header, without the "Exif" prefix that JPEG puts in front.
    return {'M', 'M', 0, 42, 0,   0,   0,   8,   0, 1, 0x01, 0x0f, 0, 2,
            0,   0,   0, 5,  'L', 'u', 'm', 'i', 0, 0, 0,    0,    0, 0};
}

// ---- reading ----

struct Variant {
    // The name without its ending: the PNG under test and the PAM reference share it.
    const char* file;
    int bitsPerPixel;
    bool alpha;
    int paletteSize; // 0: not a palette image
};

void PrintTo(const Variant& v, std::ostream* os) {
    *os << v.file;
}

class PngVariant : public testing::TestWithParam<Variant> {};

TEST_P(PngVariant, DecodesEveryPixelAsImageMagickDoes) {
    const Variant& v = GetParam();
    const Picture picture = readFixture(std::string(v.file) + ".png");
    EXPECT_EQ(picture.format, "PNG");
    EXPECT_EQ(picture.bitsPerPixel, v.bitsPerPixel);
    EXPECT_EQ(picture.hasAlpha(), v.alpha);
    EXPECT_EQ(static_cast<int>(picture.palette.size()), v.paletteSize);
    expectMatches(picture, readPam(fixture(std::string("png/") + v.file + ".pam")));
}

// Bits are counted per pixel over all channels, so 16-bit RGB is 48 and 8-bit grey with alpha is
// 16. Transparency from a tRNS chunk turns alpha on without raising that number, and grey files
// report no palette.
INSTANTIATE_TEST_SUITE_P(
    ColourTypes, PngVariant,
    testing::Values(Variant{"rgb-8bit", 24, false, 0}, Variant{"rgb-16bit", 48, false, 0},
                    Variant{"rgba-8bit", 32, true, 0}, Variant{"rgba-16bit", 64, true, 0},
                    Variant{"grey-1bit", 1, false, 0}, Variant{"grey-2bit", 2, false, 0},
                    Variant{"grey-4bit", 4, false, 0}, Variant{"grey-8bit", 8, false, 0},
                    Variant{"grey-16bit", 16, false, 0}, Variant{"grey-alpha-8bit", 16, true, 0},
                    Variant{"palette-1bit", 1, false, 2}, Variant{"palette-2bit", 2, false, 4},
                    Variant{"palette-4bit", 4, false, 16}, Variant{"palette-8bit", 8, false, 141},
                    Variant{"palette-8bit-trns", 8, true, 16},
                    Variant{"rgb-8bit-trns", 24, true, 0}, Variant{"grey-4bit-trns", 4, true, 0},
                    Variant{"rgba-8bit-interlaced", 32, true, 0},
                    Variant{"palette-2bit-interlaced", 2, false, 4},
                    Variant{"grey-1bit-interlaced", 1, false, 0},
                    Variant{"rgb-3x2-interlaced", 24, false, 0}),
    [](const testing::TestParamInfo<Variant>& info) {
        std::string name = info.param.file;
        // GoogleTest accepts only letters, digits and underscores in these names, so the hyphens
        // have to go.
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST(PngRead, KeepsTheIccProfile) {
    const Picture picture = readFixture("with-icc.png");
    ASSERT_EQ(picture.icc.size(), 564u);
    // An ICC profile has this signature at byte 36. The exact size asserted before it makes the
    // access valid.
    EXPECT_EQ(std::string(picture.icc.begin() + 36, picture.icc.begin() + 40), "acsp");
}

TEST(PngRead, KeepsTheExifChunk) {
    const Picture picture = readFixture("with-exif.png");
    ASSERT_GE(picture.exif.size(), 8u);
    // The mark of a big-endian TIFF block. The explicit length is needed, as the third byte is
    // zero and would end the literal early.
    EXPECT_EQ(std::string(picture.exif.begin(), picture.exif.begin() + 4), std::string("MM\0*", 4));
}

TEST(PngRead, ExifPrefixIsStrippedWhereverTheChunkStands) {
    const Bytes plain = readBytes(fixture("png/rgb-8bit.png"));
    Bytes prefixed = {'E', 'x', 'i', 'f', 0, 0};
    const Bytes block = tinyExif();
    prefixed.insert(prefixed.end(), block.begin(), block.end());
    // One place is ahead of the image data and the other behind it, so a reader that collects
    // metadata only before the pixels would miss the second.
    for (const char* before : {"IDAT", "IEND"}) {
        SCOPED_TRACE(before);
        EXPECT_EQ(png().read(insertBefore(plain, before, chunk("eXIf", prefixed))).exif, block);
        // The same block without the prefix must come through untouched, so stripping has to
        // depend on the prefix being there.
        EXPECT_EQ(png().read(insertBefore(plain, before, chunk("eXIf", block))).exif, block);
    }
}

TEST(PngRead, ResolutionInDotsPerInch) {
    const Picture picture = readFixture("300dpi.png");
    // PNG stores whole pixels per metre, and 300 dpi becomes 11811, which converts back to
    // 299.9994. Getting exactly 300 requires rounding.
    EXPECT_EQ(picture.xResolution, 300);
    EXPECT_EQ(picture.yResolution, 300);
    // Zero stands for a file that gives no resolution.
    EXPECT_EQ(readFixture("rgb-8bit.png").xResolution, 0);
}

TEST(PngRead, SignatureIsRecognised) {
    const Bytes good = readBytes(fixture("png/rgb-8bit.png"));
    EXPECT_TRUE(png().matches(good));
    // The signature has 8 bytes, so 7 correct ones must not be enough.
    EXPECT_FALSE(png().matches(ByteView(good).first(7)));
    Bytes bad = good;
    bad[1] = 'Q';
    EXPECT_FALSE(png().matches(bad));
    EXPECT_EQ(codecForContent(good), &png());
}

// ---- hostile input ----

TEST(PngHostile, EveryTruncationIsAnError) {
    for (const char* name : {"rgba-8bit-interlaced.png", "palette-4bit.png", "with-exif.png"}) {
        const Bytes good = readBytes(fixture(std::string("png/") + name));
        // Goes up to one byte short of the whole file, so a file with all its pixels but an
        // incomplete end is refused as well.
        for (std::size_t size = 0; size < good.size(); ++size) {
            EXPECT_THROW(png().read(ByteView(good).first(size)), Error)
                << name << " cut at " << size;
        }
    }
}

TEST(PngHostile, TruncatedImageDataSaysSo) {
    const Bytes good = readBytes(fixture("png/rgb-8bit.png"));
    try {
        // The first 8 of the 40 bytes are the chunk's length and type, which leaves 32 bytes of
        // compressed data: the cut falls inside the picture, not the headers.
        png().read(ByteView(good).first(findChunk(good, "IDAT") + 40));
        // FAIL returns from the test and throws nothing, so the handler below doesn't catch it.
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "truncated PNG data");
    }
}

TEST(PngHostile, ZeroBytesAreAnError) {
    EXPECT_THROW(png().read(Bytes(64, 0)), Error);
    EXPECT_THROW(png().read(Bytes{}), Error);
}

TEST(PngHostile, HugeDimensionsAreRefusedBeforeAllocating) {
    Bytes file = readBytes(fixture("png/rgb-8bit.png"));
    // After the signature come the header chunk's length at 8 and type at 12, then width at 16 and
    // height at 20.
    putBig32(file.data() + 16, 100000);
    putBig32(file.data() + 20, 100000);
    // Covers the 4 type bytes and 13 header bytes, and is stored right behind them at 29. With the
    // old checksum the file would be refused for damage, and the size limit would never be
    // reached.
    putBig32(file.data() + 29, crc32(file.data() + 12, 17));
    try {
        png().read(file);
        FAIL() << "no error";
    } catch (const Error& e) {
        // Just part of the message is matched, enough to tell the size limit from other refusals.
        EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
    }
}

TEST(PngHostile, DamagedBytesGiveAPictureOrAnError) {
    const Bytes good = readBytes(fixture("png/rgba-8bit-interlaced.png"));
    // Starts behind the signature, so each changed file still gets past the format check and
    // reaches the chunk reader.
    for (std::size_t at = 8; at < good.size(); ++at) {
        Bytes bad = good;
        // Flipping bits with a non-zero mask changes the byte whatever its value was.
        bad[at] ^= 0x5a;
        try {
            // The result is not examined, since some changes still give a valid picture. Any
            // exception other than Error leaves the handler and fails the test.
            png().read(bad);
        } catch (const Error&) {
        }
    }
}

// ---- writing ----

Picture pictureOf(FastBitmap bitmap) {
    Picture picture;
    picture.color = std::move(bitmap);
    return picture;
}

std::vector<std::uint8_t> rampAlpha(int width, int height) {
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        // Wraps at 256: entry 36 is 252 and entry 37 is 3. As 7 is odd, all 256 values appear
        // before the ramp repeats.
        alpha[i] = static_cast<std::uint8_t>(i * 7);
    }
    return alpha;
}

struct TrueColourCase {
    // 0 lets the writer choose, and it then follows the source: 32 bits with alpha, 24 without.
    int bits;
    bool sourceAlpha;
    int expectBits;
};

TEST(PngWrite, TrueColourRoundTripsExactly) {
    const TrueColourCase cases[] = {
        {0, false, 24}, {0, true, 32},   {24, false, 24},
        {24, true, 24}, {32, false, 32}, {32, true, 32},
    };
    for (const TrueColourCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "bits " << c.bits << " alpha " << c.sourceAlpha);
        Picture picture = pictureOf(gradientBitmap(37, 23));
        if (c.sourceAlpha) {
            picture.alpha = rampAlpha(37, 23);
        }
        WriteOptions options;
        options.bits = c.bits;
        const Picture back = png().read(encode(picture, options));
        EXPECT_EQ(back.bitsPerPixel, c.expectBits);
        EXPECT_EQ(maxDifference(back.color, picture.color), 0);
        // 24 bits drops the alpha even when the source has one, while 32 bits without one must
        // come back fully opaque.
        if (c.expectBits == 24) {
            EXPECT_FALSE(back.hasAlpha());
        } else if (c.sourceAlpha) {
            EXPECT_EQ(back.alpha, picture.alpha);
        } else {
            EXPECT_EQ(back.alpha, std::vector<std::uint8_t>(37 * 23, 255));
        }
    }
}

TEST(PngWrite, PaletteDepths) {
    const struct {
        int bits;
        std::size_t maxColours;
    } cases[] = {{8, 256}, {4, 16}, {1, 2}};
    const Picture picture = pictureOf(gradientBitmap(41, 29));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        WriteOptions options;
        options.bits = c.bits;
        const Picture back = png().read(encode(picture, options));
        EXPECT_EQ(back.bitsPerPixel, c.bits);
        EXPECT_FALSE(back.hasAlpha());
        // A lower bound as well, so that a gradient reduced to a single colour would not pass.
        EXPECT_GE(back.palette.size(), 2u);
        EXPECT_LE(back.palette.size(), c.maxColours);
        EXPECT_TRUE(everyPixelInPalette(back));
        // At 1 bit the palette is fixed to black and white and not chosen from the picture.
        if (c.bits == 1) {
            for (const Rgb& entry : back.palette) {
                EXPECT_TRUE(entry == (Rgb{0, 0, 0}) || entry == (Rgb{255, 255, 255}));
            }
        }
    }
}

TEST(PngWrite, FewColoursSurviveAPaletteExactly) {
    const std::vector<Rgb> colours = {{255, 0, 0}, {0, 128, 0}, {10, 20, 250}, {255, 255, 255}};
    const Picture picture = pictureOf(blockBitmap(19, 13, colours));
    // Four colours fit both 256 and 16 entries, so the reduction has no reason to alter any of
    // them.
    for (int bits : {8, 4}) {
        WriteOptions options;
        options.bits = bits;
        EXPECT_EQ(maxDifference(png().read(encode(picture, options)).color, picture.color), 0)
            << bits;
    }
}

TEST(PngWrite, TransparentColourBecomesTheTransparentEntry) {
    const std::vector<Rgb> colours = {{255, 0, 0}, {0, 128, 0}, {10, 20, 250}};
    const Picture picture = pictureOf(blockBitmap(19, 13, colours));
    WriteOptions options;
    options.bits = 8;
    // The colour is not in the picture and is matched by distance: to the green it is 8² + 5² =
    // 89, to the blue 10² + 100² + 245² = 70125.
    options.transparent = Rgb{0, 120, 5}; // nearest to the green
    const Picture back = png().read(encode(picture, options));
    ASSERT_TRUE(back.hasAlpha());
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 19; ++x) {
            // Transparency must follow the palette entry, so all the green pixels go clear though
            // none has the exact colour asked for.
            const bool green = pixelAt(picture.color, x, y) == colours[1];
            EXPECT_EQ(back.alpha[y * 19 + x], green ? 0 : 255) << x << "," << y;
        }
    }
}

TEST(PngWrite, MetadataRoundTrips) {
    Picture picture = pictureOf(gradientBitmap(8, 8));
    // Taken from a fixture because libpng checks profiles when writing, and invented bytes would
    // be dropped.
    picture.icc = readFixture("with-icc.png").icc;
    picture.exif = tinyExif();
    picture.xResolution = 300;
    // Different from the horizontal value, so that swapped axes would show.
    picture.yResolution = 150;
    const Bytes file = encode(picture);
    EXPECT_EQ(countChunks(file, "eXIf"), 1);
    EXPECT_EQ(countChunks(file, "iCCP"), 1);
    const Picture back = png().read(file);
    EXPECT_EQ(back.icc, picture.icc);
    EXPECT_EQ(back.exif, picture.exif);
    EXPECT_EQ(back.xResolution, 300);
    EXPECT_EQ(back.yResolution, 150);

    const Picture plain = png().read(encode(pictureOf(gradientBitmap(8, 8))));
    // Pictures without metadata must come back without it, so the writer may not fill in defaults.
    EXPECT_TRUE(plain.icc.empty());
    EXPECT_TRUE(plain.exif.empty());
    EXPECT_EQ(plain.xResolution, 0);
}

TEST(PngWrite, ProfileLibpngRejectsIsDroppedNotFatal) {
    Picture picture = pictureOf(gradientBitmap(8, 8));
    // Long enough for a profile header but without valid content. Losing the profile is accepted;
    // losing the picture is not.
    picture.icc = Bytes(200, 0x33);
    const Picture back = png().read(encode(picture));
    EXPECT_TRUE(back.icc.empty());
    EXPECT_EQ(maxDifference(back.color, picture.color), 0);
}

TEST(PngWrite, RefusesWhatItCannotWrite) {
    WriteOptions options;
    options.bits = 16;
    EXPECT_THROW(encode(pictureOf(gradientBitmap(4, 4)), options), Error);
    // A picture without pixels is an error too, not an empty file.
    EXPECT_THROW(encode(Picture{}), Error);
}

// ---- ImageMagick's view of our output ----

std::string identify(const Bytes& file, const std::string& format) {
    // The folder has to live until the tool has run, so the call is made while it is still in
    // scope.
    TempDir dir;
    const std::string path = dir.file("out.png");
    writeBytes(path, file);
    // The qualifier is needed: inside this unnamed namespace the plain name finds the function
    // above, which takes bytes and not a path.
    return test::identify(path, format);
}

TEST(PngWrite, ImageMagickReadsTheColourTypeWeWrote) {
    if (!haveTool("identify")) {
        GTEST_SKIP() << "ImageMagick is not installed";
    }
    Picture picture = pictureOf(gradientBitmap(21, 17));
    // The source has alpha, so the default gives colour type 6. The 24-bit and palette cases show
    // that the chosen depth wins over it.
    picture.alpha = rampAlpha(21, 17);
    // PNG colour types: 2 RGB, 3 palette, 6 RGBA.
    const struct {
        int bits;
        const char* expect;
    } cases[] = {{0, "6 8"}, {24, "2 8"}, {32, "6 8"}, {8, "3 8"}, {4, "3 4"}, {1, "3 1"}};
    for (const auto& c : cases) {
        WriteOptions options;
        options.bits = c.bits;
        // Asks for the type and depth stored in the header, not what ImageMagick made of them
        // after decoding. The 1-bit case expects type 3, so black and white is also written as a
        // palette image, not as grey.
        EXPECT_EQ(identify(encode(picture, options),
                           "%[png:IHDR.color-type-orig] %[png:IHDR.bit-depth-orig]"),
                  c.expect)
            << "bits " << c.bits;
    }
}

} // namespace
} // namespace lumigraf::test
