/*
 * Tests the Netpbm reader through GoogleTest, from the plain and binary bitmap, grey and colour
 * forms to damaged input. Fixture files are decoded and compared pixel by pixel with raw RGBA
 * references, while short byte strings written in the tests pin down header syntax, sample scaling
 * and the wording of refusals. The last tests cut or overwrite fixture bytes and let the reader
 * fail with Error alone, since another exception type would escape the handlers and fail the test.
 */
#include "platform/Error.h"
#include "platform/ImageIO.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>

namespace lumigraf {
namespace {

using test::fixture;
using test::pixelAt;
using test::readBytes;

// One codec, looked up by the extension ppm, serves all the tests here, bitmaps and greys
// included.
const Codec& pnm() {
    return *codecForExtension("ppm");
}

Bytes pnmFixture(const std::string& name) {
    return readBytes(fixture("pnm/" + name));
}

// Takes a std::string so that zero bytes survive. A bare literal ends at its first zero, so data
// containing one must be passed with an explicit length.
Bytes text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// The largest channel difference from raw RGBA bytes made by ImageMagick.
int differenceFrom(const Picture& picture, const Bytes& rgba) {
    // ASSERT_EQ cannot be used in a function that returns a value, so the size is checked again
    // below to avoid reading past the reference. The 256 returned then exceeds every possible
    // 8-bit difference and so fails any tolerance.
    EXPECT_EQ(rgba.size(), static_cast<std::size_t>(picture.width()) * picture.height() * 4);
    if (rgba.size() != static_cast<std::size_t>(picture.width()) * picture.height() * 4) {
        return 256;
    }
    int worst = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // References hold four bytes a pixel without row padding: pixel (2, 1) of a picture 13
            // wide starts at byte 4 * (13 + 2) = 60. The fourth byte is not compared.
            const std::uint8_t* want =
                rgba.data() + 4 * (static_cast<std::size_t>(y) * picture.width() + x);
            const Rgb got = pixelAt(picture.color, x, y);
            worst = std::max({worst, std::abs(got.r - want[0]), std::abs(got.g - want[1]),
                              std::abs(got.b - want[2])});
        }
    }
    return worst;
}

struct FixtureCase {
    const char* file;
    const char* reference;
    int bitsPerPixel;
    int tolerance; // ImageMagick truncates where this reader rounds
};

// GoogleTest finds this by argument-dependent lookup and prints the file name instead of the raw
// bytes of the struct.
void PrintTo(const FixtureCase& c, std::ostream* out) {
    *out << c.file;
}

// Plain and binary files share a reference where they hold the same picture. Bits per pixel follow
// the sample size, not the exact maxval: 15 still counts as 8 bits a channel, while 1000 needs two
// bytes and gives 3 * 16 = 48.
const FixtureCase kFixtures[] = {
    {"ascii-bitmap.pbm", "bitmap.rgba", 1, 0},
    {"binary-bitmap.pbm", "bitmap.rgba", 1, 0},
    {"ascii-grey.pgm", "grey.rgba", 8, 0},
    {"binary-grey.pgm", "grey.rgba", 8, 0},
    {"grey-content.pxm", "grey.rgba", 8, 0},
    {"binary-grey-16bit.pgm", "grey-16bit.rgba", 16, 1},
    {"binary-grey-maxval-15.pgm", "grey-maxval-15.rgba", 8, 0},
    {"ascii-colour.ppm", "colour.rgba", 24, 0},
    {"binary-colour.ppm", "colour.rgba", 24, 0},
    {"ascii-colour-16bit.ppm", "colour.rgba", 48, 1},
    {"binary-colour-16bit.ppm", "colour.rgba", 48, 1},
    {"binary-colour-maxval-1000.ppm", "colour-maxval-1000.rgba", 48, 1},
};

class PnmFixture : public testing::TestWithParam<FixtureCase> {};

TEST_P(PnmFixture, MatchesImageMagick) {
    const FixtureCase& c = GetParam();
    const Bytes data = pnmFixture(c.file);
    ASSERT_TRUE(pnm().matches(data));
    const Picture picture = decodePicture(data, c.file);
    EXPECT_EQ(picture.format, "PNM");
    EXPECT_EQ(picture.width(), 13);
    EXPECT_EQ(picture.height(), 9);
    EXPECT_EQ(picture.bitsPerPixel, c.bitsPerPixel);
    EXPECT_TRUE(picture.alpha.empty());
    EXPECT_LE(differenceFrom(picture, pnmFixture(c.reference)), c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PnmFixture, testing::ValuesIn(kFixtures),
                         [](const testing::TestParamInfo<FixtureCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in test
                             // names, so "binary-grey.pgm" becomes "binary_grey_pgm". Two files
                             // that differ only in punctuation would collide.
                             std::string name = info.param.file;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char ch) {
                                     // isalnum is undefined for negative values, which a plain
                                     // char may hold.
                                     return !std::isalnum(static_cast<unsigned char>(ch));
                                 },
                                 '_');
                             return name;
                         });

// The red channel of every pixel of a one-row picture.
std::vector<int> reds(const Picture& picture) {
    std::vector<int> out;
    for (int x = 0; x < picture.width(); ++x) {
        out.push_back(pixelAt(picture.color, x, 0).r);
    }
    return out;
}

// Samples scale to 0..255 with rounding: with maxval 1000, 2 gives 0.51 and so 1, and 500 gives
// 127.5 and so 128. With maxval 100, 150 is first clamped to 100 and gives 255. In bitmaps a set
// bit is black, and C0 40 at width 10 reads 11000000 01, the last six bits being padding.
TEST(Pnm, HeaderSyntaxAndScaling) {
    const struct {
        const char* what;
        Bytes data;
        std::vector<int> red;
    } cases[] = {
        {"comments everywhere",
         text("P2\n# made by hand\n3 # width\n1\n#maxval next\n255\n0 128 255\n"),
         {0, 128, 255}},
        {"comments inside the pixels", text("P2 3 1 255 0 # one\n 128 255"), {0, 128, 255}},
        {"tabs and carriage returns", text("P2\r\n3\t1\r\n255\r\n7\t8\r9"), {7, 8, 9}},
        {"comment ending the binary header", text("P5 3 1 255# note\n\x01\x02\x03"), {1, 2, 3}},
        {"plain bitmap without separators", text("P1 4 1 1010"), {0, 255, 0, 255}},
        {"maxval 1000 rounds", text("P2 4 1 1000 0 2 500 1000"), {0, 1, 128, 255}},
        {"maxval 1", text("P2 2 1 1 0 1"), {0, 255}},
        {"samples above maxval are clamped", text("P2 2 1 100 150 50"), {255, 128}},
        {"two bytes, big-endian, above 255",
         text(std::string("P5 3 1 65535\n\x80\x00\x00\xFF\xFF\xFF", 19)),
         {128, 1, 255}},
        {"binary bitmap rows padded to a byte",
         text(std::string("P4 10 2\n\xC0\x40\x00\x80", 12)),
         {0, 0, 255, 255, 255, 255, 255, 255, 255, 0}},
        {"a second picture is ignored", text("P2 1 1 255 9\nP2 1 1 255 200\n"), {9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            EXPECT_EQ(reds(pnm().read(c.data)), c.red);
        } catch (const Error& e) {
            // Reporting the error here lets the remaining cases run.
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(Pnm, ColourChannelsKeepTheirPlaces) {
    const Picture picture = pnm().read(text("P3 1 1 255 10 20 30"));
    EXPECT_EQ(pixelAt(picture.color, 0, 0), (Rgb{10, 20, 30}));
}

TEST(Pnm, RecognisesOnlyItsSignature) {
    // A match takes P, a digit from 1 to 6 and then white space or '#', so the two bytes "P6"
    // alone are not enough.
    const struct {
        std::string head;
        bool matches;
    } cases[] = {{"P6\n", true},  {"P1 ", true},  {"P4#", true},   {"P3\t", true},
                 {"P7\n", false}, {"P0 ", false}, {"P6x", false},  {"P6", false},
                 {"p6 ", false},  {"", false},    {"8BPS", false}, {"\x89PNG", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(pnm().matches(text(c.head)), c.matches) << c.head;
    }
}

TEST(Pnm, PxmReadsAsItsContentSays) {
    const Picture picture = decodePicture(pnmFixture("binary-colour.ppm"), "colour.pxm");
    EXPECT_EQ(picture.bitsPerPixel, 24);
    EXPECT_EQ(differenceFrom(picture, pnmFixture("colour.rgba")), 0);
}

TEST(Pnm, RefusesBrokenHeaders) {
    // The sizes probe both sides of the limit: 100000 x 100000 is refused as such, while 16000 x
    // 16000 is allowed and must fail for its missing data. In the binary form one white space
    // character has to follow maxval, so ending right after 255 is a truncation and an x there is
    // an invalid character.
    const struct {
        const char* what;
        Bytes data;
        const char* message;
    } cases[] = {
        {"100000 x 100000", text("P6 100000 100000 255\n"), "too large"},
        {"a size with too many digits", text("P6 99999999999999999999 1 255\n"), "too large"},
        {"16000 x 16000 without the data", text("P6 16000 16000 255\n\x01\x02"), "truncated"},
        {"plain 16000 x 16000 without the data", text("P3 16000 16000 255 1 2 3"), "truncated"},
        {"zero width", text("P5 0 1 255\n"), "no pixels"},
        {"maxval 0", text("P5 1 1 0\n\x01"), "maximum value"},
        {"maxval 65536", text("P5 1 1 65536\n\x01\x01"), "maximum value"},
        {"header cut before maxval", text("P5 1 1"), "truncated"},
        {"nothing after maxval", text("P5 1 1 255"), "truncated"},
        {"garbage after maxval", text("P5 1 1 255x\x01"), "invalid character"},
        {"letter in the size", text("P2 3 x 255"), "invalid character"},
        {"letter among the samples", text("P2 3 1 255 1 2 x"), "invalid character"},
        {"plain bitmap digit 2", text("P1 2 1 2 0"), "invalid character"},
        {"missing plain samples", text("P3 2 1 255 1 2 3 4 5 "), "truncated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            pnm().read(c.data);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(Pnm, EveryTruncatedBinaryFileIsAnError) {
    for (const char* name : {"binary-bitmap.pbm", "binary-grey.pgm", "binary-colour-16bit.ppm",
                             "binary-colour-maxval-1000.ppm"}) {
        SCOPED_TRACE(name);
        const Bytes whole = pnmFixture(name);
        // Starts with the empty file and stops one byte short of the whole. This needs fixtures
        // that end with their last sample byte.
        for (std::size_t size = 0; size < whole.size(); ++size) {
            EXPECT_THROW(pnm().read(ByteView(whole).first(size)), Error) << size << " bytes";
        }
    }
}

// A plain file cut inside its last number is still a picture; what matters is that no
// cut reads outside the data.
TEST(Pnm, TruncatedPlainFilesGiveAPictureOrAnError) {
    for (const char* name : {"ascii-bitmap.pbm", "ascii-grey.pgm", "ascii-colour-16bit.ppm"}) {
        SCOPED_TRACE(name);
        const Bytes whole = pnmFixture(name);
        for (std::size_t size = 0; size < whole.size(); ++size) {
            try {
                // A cut inside the width leaves no height, which is an error, so any picture that
                // does come back must be 13 wide.
                EXPECT_EQ(pnm().read(ByteView(whole).first(size)).width(), 13);
            } catch (const Error&) {
            }
        }
    }
}

TEST(Pnm, DamagedBytesGiveAPictureOrAnError) {
    // The fixed seed repeats the same damage on every run. The generator is shared by the files,
    // so changing their order or the number of rounds changes the damage to later ones.
    std::mt19937 random(7);
    for (const char* name : {"binary-bitmap.pbm", "ascii-grey.pgm", "binary-colour-16bit.ppm"}) {
        SCOPED_TRACE(name);
        const Bytes whole = pnmFixture(name);
        for (int round = 0; round < 300; ++round) {
            Bytes damaged = whole;
            // Most hits land in the header, where the parsing is.
            const std::size_t span =
                round % 2 ? damaged.size() : std::min<std::size_t>(20, damaged.size());
            // The new byte may equal the old one; that round then simply reads an intact file.
            damaged[random() % span] = static_cast<std::uint8_t>(random());
            try {
                EXPECT_FALSE(pnm().read(damaged).color.empty());
            } catch (const Error&) {
            }
        }
    }
}

} // namespace
} // namespace lumigraf
