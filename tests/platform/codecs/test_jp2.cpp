/*
 * Checks the JPEG 2000 codec on good and on damaged input. Good fixtures go through decodePicture
 * and are compared with PGM or PPM references, which readNetpbm turns into 8-bit samples and
 * toBitmap into a bitmap. Damaged input, whether cut short, patched in its header, random or with
 * flipped bits, goes straight to jp2Codec.read. There an Error is the accepted way to fail, and
 * any other exception fails the test.
 */
#include "platform/Error.h"
#include "platform/ImageIO.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sstream>

namespace lumigraf {
extern const Codec jp2Codec;
}

using namespace lumigraf;
using namespace lumigraf::test;

namespace {

// A binary PGM or PPM reference as 8-bit samples; 16-bit samples are rounded to 8
// bits the way the reader must (v / 257).
struct Netpbm {
    int width = 0;
    int height = 0;
    int channels = 0;
    // Row by row with channels interleaved: channel c of pixel (x, y) is at (y * width + x) *
    // channels + c.
    std::vector<int> samples;
};

Netpbm readNetpbm(const std::string& path) {
    const Bytes data = readBytes(path);
    std::istringstream text(std::string(data.begin(), data.end()));
    std::string magic;
    int maxValue = 0;
    Netpbm image;
    text >> magic >> image.width >> image.height >> maxValue;
    // Consumes the single whitespace byte that ends the header, so that tellg() gives the offset
    // of the first sample. Without it every sample would be read one byte early.
    text.get();
    image.channels = magic == "P6" ? 3 : 1;
    // Netpbm stores samples in two bytes, high byte first, once the maximum exceeds 255.
    const int bytesPerSample = maxValue > 255 ? 2 : 1;
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height * image.channels;
    std::size_t at = static_cast<std::size_t>(text.tellg());
    for (std::size_t i = 0; i < count; ++i, at += bytesPerSample) {
        const int value = bytesPerSample == 2 ? (data.at(at) << 8) | data.at(at + 1) : data.at(at);
        // Adding half the divisor rounds to nearest. With a maximum of 65535, 1000 gives (255000 +
        // 32767) / 65535 = 4; with 255 a value comes out unchanged. The largest product, 65535 *
        // 255, still fits an int.
        image.samples.push_back((value * 255 + maxValue / 2) / maxValue);
    }
    return image;
}

FastBitmap toBitmap(const Netpbm& image) {
    FastBitmap bitmap(image.width, image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const int* s =
                &image.samples[(static_cast<std::size_t>(y) * image.width + x) * image.channels];
            // With one channel, c % 1 is 0 for all three colours, so grey becomes equal red, green
            // and blue; with three channels the index is unchanged.
            const auto at = [&](int c) { return static_cast<std::uint8_t>(s[c % image.channels]); };
            setPixel(bitmap, x, y, {at(0), at(1), at(2)});
        }
    }
    return bitmap;
}

Picture decodeFixture(const std::string& name) {
    return decodePicture(readBytes(fixture("jp2/" + name)), name);
}

struct ReferenceCase {
    const char* file;
    const char* reference;
    const char* alphaReference; // empty: the picture has no alpha
    // Counts the file's own depth over all its channels, so the 12-bit RGB fixture expects 3 * 12
    // = 36 although its pixels are compared as 8-bit values.
    int bitsPerPixel;
    double maxMeanDifference; // 0: exact
};

// GoogleTest finds this overload through the argument's type and uses it to show the parameter, so
// failures name the fixture instead of dumping the struct's bytes.
void PrintTo(const ReferenceCase& c, std::ostream* out) {
    *out << c.file;
}

class Jp2Reference : public testing::TestWithParam<ReferenceCase> {};

TEST_P(Jp2Reference, MatchesTheImageItWasMadeFrom) {
    const ReferenceCase& c = GetParam();
    const Picture picture = decodeFixture(c.file);
    const FastBitmap expected = toBitmap(readNetpbm(fixture(std::string("jp2/") + c.reference)));
    // The sizes have to agree before pixels are compared, so a mismatch ends the test here.
    ASSERT_EQ(picture.width(), expected.width());
    ASSERT_EQ(picture.height(), expected.height());
    EXPECT_EQ(picture.bitsPerPixel, c.bitsPerPixel);
    EXPECT_EQ(picture.format, "JPEG2000");
    // Zero needs its own branch: a mean difference is never below 0, so the strict comparison in
    // the other one could not pass.
    if (c.maxMeanDifference == 0) {
        EXPECT_EQ(maxDifference(picture.color, expected), 0);
    } else {
        EXPECT_LT(meanDifference(picture.color, expected), c.maxMeanDifference);
    }
    if (*c.alphaReference == '\0') {
        EXPECT_FALSE(picture.hasAlpha());
    } else {
        const Netpbm alpha = readNetpbm(fixture(std::string("jp2/") + c.alphaReference));
        // std::equal takes its length from the first range alone, so a size mismatch must stop the
        // test before the second range is read past its end.
        ASSERT_EQ(picture.alpha.size(), alpha.samples.size());
        EXPECT_TRUE(std::equal(picture.alpha.begin(), picture.alpha.end(), alpha.samples.begin()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, Jp2Reference,
    testing::Values(
        ReferenceCase{"rose-rgb.jp2", "rose.ppm", "", 24, 0},
        ReferenceCase{"rose-grey.jp2", "rose-grey.pgm", "", 8, 0},
        ReferenceCase{"rose-rgba-gradient-alpha.jp2", "rose.ppm", "gradient-alpha.pgm", 32, 0},
        ReferenceCase{"rose-rgb-tiled-32x16-3-levels.j2k", "rose.ppm", "", 24, 0},
        ReferenceCase{"rose-rgb-12-bit.jp2", "rose.ppm", "", 36, 0},
        ReferenceCase{"gradient-grey-16-bit.jp2", "gradient-grey-16-bit.pgm", "", 16, 0},
        ReferenceCase{"rose-rgba-without-channel-definitions.jp2", "rose.ppm", "gradient-alpha.pgm",
                      32, 0},
        // opj_decompress itself is 7.5 off on average at this rate.
        ReferenceCase{"rose-rgb-lossy-10-to-1.jp2", "rose.ppm", "", 24, 9.0},
        // Chroma at quarter resolution, so edges blur: only the mean is close.
        ReferenceCase{"rose-sycc-420.jp2", "rose.ppm", "", 24, 6.0}),
    [](const testing::TestParamInfo<ReferenceCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so
        // "rose-rgb.jp2" becomes "rose_rgb_jp2". Names must also be unique, so two fixtures may
        // not differ in punctuation alone. The cast matters because std::isalnum is undefined for
        // negative char values.
        std::string name = info.param.file;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

TEST(Jp2, SignedSamplesAreOffsetToUnsigned) {
    // Made from the grey reference's bytes read as signed, so a decoded value is the
    // reference value with its top bit flipped.
    const Picture picture = decodeFixture("rose-grey-signed.j2k");
    const Netpbm grey = readNetpbm(fixture("jp2/rose-grey.pgm"));
    ASSERT_EQ(picture.width(), grey.width);
    ASSERT_EQ(picture.height(), grey.height);
    for (int y = 0; y < grey.height; ++y) {
        for (int x = 0; x < grey.width; ++x) {
            // Adding 128 modulo 256 equals flipping the top bit. A reference value of 200 (0xC8)
            // read as signed is -56, and -56 + 128 = 72, which is 200 ^ 0x80.
            const int expected = grey.samples[static_cast<std::size_t>(y) * grey.width + x] ^ 0x80;
            ASSERT_EQ(pixelAt(picture.color, x, y).g, expected) << x << "," << y;
        }
    }
}

TEST(Jp2, EitherLayoutLoadsUnderAnyOfItsExtensions) {
    const Bytes boxed = readBytes(fixture("jp2/rose-rgb.jp2"));
    const Bytes codestream = readBytes(fixture("jp2/rose-rgb-tiled-32x16-3-levels.j2k"));
    EXPECT_TRUE(jp2Codec.matches(boxed));
    EXPECT_TRUE(jp2Codec.matches(codestream));
    for (const char* name : {"a.jp2", "a.j2k", "a.jpc", "a.j2c"}) {
        // Each layout is paired with each name, so most pairs carry an extension that belongs to
        // the other layout; the content has to decide. 70 is the width of the rose picture.
        EXPECT_EQ(decodePicture(boxed, name).width(), 70) << name;
        EXPECT_EQ(decodePicture(codestream, name).width(), 70) << name;
    }
    const std::uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    EXPECT_FALSE(jp2Codec.matches(ByteView(png)));
}

TEST(Jp2, TruncatedDataIsAnError) {
    for (const char* name : {"rose-rgb.jp2", "rose-rgb-tiled-32x16-3-levels.j2k",
                             "rose-sycc-420.jp2", "gradient-grey-16-bit.jp2"}) {
        const Bytes whole = readBytes(fixture(std::string("jp2/") + name));
        // Every length up to 64 bytes (the headers), then about 60 cuts through the data.
        const std::size_t step = std::max<std::size_t>(1, whole.size() / 60);
        // The full length is left out, since the whole file decodes. A 6000-byte file has a step
        // of 100: lengths 0 to 64 one by one, then 164, 264 and so on.
        for (std::size_t length = 0; length < whole.size(); length += length < 64 ? 1 : step) {
            const ByteView cut(whole.data(), length);
            EXPECT_THROW(jp2Codec.read(cut), Error) << name << " cut to " << length;
        }
    }
}

// Offsets in the codestream: SOC and SIZ markers, Lsiz, Rsiz, then these.
constexpr std::size_t kLsiz = 4, kXsiz = 8, kYsiz = 12, kXTsiz = 24, kYTsiz = 28, kCsiz = 40;

// One overwrite in the header: the low bytes of value go in at offset, most significant first.
// Image and tile sizes take four bytes; Lsiz and Csiz take two, so their entries say so.
struct Field {
    std::size_t offset;
    std::uint32_t value;
    int bytes = 4;
};

TEST(Jp2, HostileHeadersAreRefusedBeforeAllocation) {
    struct Case {
        const char* what;
        std::vector<Field> fields;
        const char* message;
    };
    // The first two cases enlarge the tiles along with the image, so that the size is refused and
    // not the tile count. "60000 tiles" is 16000 / 64 = 250 each way, 62500 in all. A consistent
    // Lsiz is 38 + 3 * Csiz, so 5 components need 53; the case that changes Csiz alone breaks that
    // rule on purpose.
    const std::vector<Case> cases = {
        {"100000 x 100000",
         {{kXsiz, 100000}, {kYsiz, 100000}, {kXTsiz, 100000}, {kYTsiz, 100000}},
         "too large"},
        {"five components of 16000 x 16000",
         {{kXsiz, 16000},
          {kYsiz, 16000},
          {kXTsiz, 16000},
          {kYTsiz, 16000},
          {kCsiz, 5, 2},
          {kLsiz, 38 + 3 * 5, 2}},
         "too large"},
        {"no pixels", {{kXsiz, 0}}, "empty image area"},
        {"60000 tiles", {{kXsiz, 16000}, {kYsiz, 16000}, {kXTsiz, 64}, {kYTsiz, 64}}, "tiling"},
        {"tile of width 0", {{kXTsiz, 0}}, "tile grid"},
        {"components disagreeing with the segment length", {{kCsiz, 300, 2}}, "SIZ"},
        {"300 components", {{kCsiz, 300, 2}, {kLsiz, 38 + 3 * 300, 2}}, "component count"},
    };
    // A bare codestream is needed here, because the offsets count from its first byte and boxes in
    // front would shift them.
    const Bytes original = readBytes(fixture("jp2/rose-rgb-tiled-32x16-3-levels.j2k"));
    for (const Case& c : cases) {
        // A fresh copy for each case keeps earlier patches from adding up.
        Bytes data = original;
        for (const Field& field : c.fields) {
            for (int i = 0; i < field.bytes; ++i) {
                // Big-endian: 300 in two bytes is shifted by 8 for 0x01, then by 0 for 0x2C.
                data[field.offset + i] =
                    static_cast<std::uint8_t>(field.value >> (8 * (field.bytes - 1 - i)));
            }
        }
        try {
            // A failed allocation would throw something other than Error and so fail the test,
            // while the message check ensures that the intended rule did the refusing.
            jp2Codec.read(data);
            ADD_FAILURE() << c.what << " was read";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

TEST(Jp2, EmptyOrGarbageDataIsAnError) {
    const std::uint8_t signature[] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50,
                                      0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
    Bytes garbage(signature, signature + sizeof signature);
    for (int i = 0; i < 500; ++i) {
        // A fixed formula, wrapping at 256 (11, 48, 85, ...), gives the same garbage on every run.
        garbage.push_back(static_cast<std::uint8_t>(i * 37 + 11));
    }
    EXPECT_THROW(jp2Codec.read(ByteView()), Error);
    EXPECT_THROW(jp2Codec.read(ByteView(signature, sizeof signature)), Error);
    EXPECT_THROW(jp2Codec.read(garbage), Error);
    // Both opening markers are whole, but the data stops after one byte of the two-byte Lsiz.
    const std::uint8_t codestreamStart[] = {0xFF, 0x4F, 0xFF, 0x51, 0x00};
    EXPECT_THROW(jp2Codec.read(ByteView(codestreamStart)), Error);
}

TEST(Jp2, CorruptedBytesNeverCrash) {
    const Bytes original = readBytes(fixture("jp2/rose-rgba-gradient-alpha.jp2"));
    std::uint32_t seed = 12345;
    // A linear congruential generator that relies on unsigned wrap-around. The fixed seed repeats
    // the same damage on each run, so a failing round can be reproduced.
    const auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 150; ++round) {
        Bytes data = original;
        for (int i = 0; i < 4; ++i) {
            // The mask lies in 1 to 255, never 0, so each XOR changes the byte it hits.
            data[next() % data.size()] ^= static_cast<std::uint8_t>(1 + next() % 255);
        }
        try {
            // Damage may go unnoticed by the decoder, so both a non-empty picture and an Error
            // count as a pass.
            const Picture picture = jp2Codec.read(data);
            EXPECT_FALSE(picture.color.empty());
        } catch (const Error&) {
        }
    }
}

} // namespace
