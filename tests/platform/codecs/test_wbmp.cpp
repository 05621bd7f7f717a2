/*
 * Checks the WBMP codec against reference pixels, hand-built byte strings and damaged input. The
 * fixture tests decode through decodePicture, where content decides which codec answers, while the
 * tests for bit order and broken files call read directly, so they reach the parser even where
 * matches would say no. Both helpers look their codec or file up afresh, so the tests share no
 * state and can run in any order.
 */
#include "platform/Error.h"
#include "platform/ImageIO.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace lumigraf {
namespace {

using test::fixture;
using test::pixelAt;
using test::readBytes;

const Codec& wbmp() {
    return *codecForExtension("wbmp");
}

Bytes wbmpFixture(const std::string& name) {
    return readBytes(fixture("wbmp/" + name));
}

TEST(Wbmp, FixturesMatchImageMagick) {
    const struct {
        const char* file;
        const char* reference;
        int width;
        int height;
    } cases[] = {{"odd-width-13x9.wbmp", "odd-width-13x9.rgba", 13, 9},
                 {"two-byte-width-200x3.wbmp", "two-byte-width-200x3.rgba", 200, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Bytes data = wbmpFixture(c.file);
        EXPECT_TRUE(wbmp().matches(data));
        const Picture picture = decodePicture(data, c.file);
        EXPECT_EQ(picture.format, "WBMP");
        EXPECT_EQ(picture.bitsPerPixel, 1);
        ASSERT_EQ(picture.width(), c.width);
        ASSERT_EQ(picture.height(), c.height);
        const Bytes rgba = wbmpFixture(c.reference);
        // Guards the pointer arithmetic below: the reference must hold four bytes per pixel, 468
        // for 13 x 9. The fourth byte of each pixel is not compared.
        ASSERT_EQ(rgba.size(), static_cast<std::size_t>(c.width) * c.height * 4);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const std::uint8_t* want = rgba.data() + 4 * (std::size_t(y) * c.width + x);
                // Adds one per mismatch, so a broken decoder gives a single count instead of a
                // failure for each pixel.
                wrong += pixelAt(picture.color, x, y) != Rgb{want[0], want[1], want[2]};
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(Wbmp, SetBitsAreWhite) {
    // Ten pixels take two bytes, highest bit first. The first byte gives pixels 0 to 7 and sets 0
    // and 7; the top two bits of the second give 8 and 9 and set 9. The last six bits are padding.
    const Picture picture = wbmp().read(Bytes{0, 0, 10, 1, 0b1000'0001, 0b0100'0000});
    const std::string want = "#......#.#";
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(pixelAt(picture.color, x, 0).r, want[x] == '#' ? 255 : 0) << x;
    }
}

TEST(Wbmp, RecognisesOnlyAnExactFit) {
    const Bytes good = wbmpFixture("odd-width-13x9.wbmp");
    Bytes longer = good;
    longer.push_back(0);
    Bytes shorter = good;
    shorter.pop_back();
    Bytes typeOne = good;
    typeOne[0] = 1;
    Bytes extension = good;
    extension[1] = 0x80;
    // Zero width needs its own check: with no row bytes, its four-byte header would otherwise be
    // an exact fit. 100000 is spelled in groups of seven bits: 6 * 16384 + 13 * 128 + 32.
    const struct {
        const char* what;
        Bytes data;
        bool matches;
    } cases[] = {
        {"the fixture", good, true},
        {"one byte more", longer, false},
        {"one byte less", shorter, false},
        {"type 1", typeOne, false},
        {"extension headers", extension, false},
        {"zero width", Bytes{0, 0, 0, 1}, false},
        {"100000 wide", Bytes{0, 0, 0x86, 0x8D, 0x20, 1}, false},
        {"four zero bytes", Bytes(4, 0), false},
        {"a PNM header", Bytes{'P', '4', ' ', '1'}, false},
        {"a PSD header", Bytes{'8', 'B', 'P', 'S', 0, 1}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wbmp().matches(c.data), c.matches) << c.what;
    }
}

TEST(Wbmp, FoundByContentAloneAndStealsNothing) {
    EXPECT_EQ(decodePicture(wbmpFixture("odd-width-13x9.wbmp"), "no-extension").format, "WBMP");
    // A netpbm bitmap named .wbmp still loads as what it is.
    const std::string pbm = "P1 2 1 0 1";
    EXPECT_EQ(decodePicture(Bytes(pbm.begin(), pbm.end()), "bitmap.wbmp").format, "PNM");
}

TEST(Wbmp, RefusesBrokenFiles) {
    const struct {
        const char* what;
        Bytes data;
        const char* message;
    } cases[] = {
        {"endless width", Bytes{0, 0, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x01, 1, 0},
         "longer than four bytes"},
        {"width cut short", Bytes{0, 0, 0x81}, "truncated"},
        {"type 2", Bytes{2, 0, 1, 1, 0}, "type 2"},
        {"extension headers", Bytes{0, 0x80, 1, 1, 0}, "extension"},
        {"zero height", Bytes{0, 0, 1, 0}, "no pixels"},
        {"100000 x 100000", Bytes{0, 0, 0x86, 0x8D, 0x20, 0x86, 0x8D, 0x20}, "too large"},
        {"16000 x 16000 without rows", Bytes{0, 0, 0xFD, 0x00, 0xFD, 0x00, 0xFF}, "truncated"},
        {"empty", Bytes{}, "truncated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // An exception of another type escapes the handler and fails the test too.
            wbmp().read(c.data);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(Wbmp, EveryTruncationIsAnError) {
    const Bytes whole = wbmpFixture("two-byte-width-200x3.wbmp");
    // Stops one byte short of the whole file. The cut at three bytes falls inside the width, since
    // 200 needs two bytes.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        EXPECT_THROW(wbmp().read(ByteView(whole).first(size)), Error) << size << " bytes";
    }
}

} // namespace
} // namespace lumigraf
