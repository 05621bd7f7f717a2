#include "platform/Error.h"
#include "platform/ImageIO.h"
#include "platform/WriterLimits.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>

using namespace lumigraf;
using namespace lumigraf::test;
namespace fs = std::filesystem;

namespace {

WriteOptions iconOf(int size) {
    WriteOptions options;
    options.iconSize = size;
    return options;
}

WriteOptions depth(int bits) {
    WriteOptions options;
    options.bits = bits;
    return options;
}

// Pictures one pixel thin reach every side limit at the cost of a few hundred KB.
// Where a format's limit is the program's own, no larger picture can be made at all.
struct SideCase {
    const char* file;
    int width;
    int height;
    WriteOptions options;
    const char* refusal; // part of the message, or null when the picture fits
};

const SideCase kSideCases[] = {
    {"wide.jpg", 65500, 1, {}, nullptr},
    {"wide.jpg", 65501, 1, {}, "a JPEG picture is at most 65500 pixels wide and high"},
    {"tall.jpg", 1, 65501, {}, "a JPEG picture is at most 65500 pixels wide and high"},
    {"wide.png", 65535, 1, {}, nullptr},
    {"tall.bmp", 1, 65535, {}, nullptr},
    {"wide.tif", 65535, 1, {}, nullptr},
    {"wide.gif", 65535, 1, {}, nullptr},
    {"wide.tga", 65535, 1, {}, nullptr},
    // A PCX row of 8-bit samples holds an even number of bytes in a 16-bit field.
    {"wide.pcx", 65534, 1, {}, nullptr},
    {"wide.pcx", 65535, 1, {}, "a PCX picture is at most 65534 pixels wide and 65535 high"},
    {"wide.pcx", 65535, 1, depth(1), "at most 65534 pixels wide"},
    {"tall.pcx", 1, 65535, depth(24), nullptr},
    // What libheif reads back: below its 32768-pixel item limit.
    {"wide.avif", 32768, 1, {}, "a AVIF picture is at most 32767 pixels wide and high"},
    {"tall.avif", 60, 65535, {}, "a AVIF picture is at most 32767 pixels wide and high"},
    // An icon is written at its icon size, whatever the picture's.
    {"big.ico", 3, 2, iconOf(256), nullptr},
    {"big.ico", 3, 2, iconOf(257), "an icon is 1 to 256 pixels square, not 257"},
    {"none.ico", 3, 2, iconOf(0), "an icon is 1 to 256 pixels square, not 0"},
};

} // namespace

// Names the file and says what is wrong, and leaves no file behind.
TEST(WriterLimits, PicturesAtTheLimitAreWrittenAndBeyondItRefused) {
    for (const SideCase& c : kSideCases) {
        TempDir dir;
        const std::string path = dir.file(c.file);
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.width) + " x " +
                     std::to_string(c.height));
        Picture picture;
        picture.color = gradientBitmap(c.width, c.height);
        if (!c.refusal) {
            savePicture(picture, path, c.options);
            const Picture back = loadPicture(path);
            const bool icon = fs::path(c.file).extension() == ".ico";
            EXPECT_EQ(back.width(), icon ? c.options.iconSize : c.width);
            EXPECT_EQ(back.height(), icon ? c.options.iconSize : c.height);
            continue;
        }
        try {
            savePicture(picture, path, c.options);
            ADD_FAILURE() << "written";
        } catch (const Error& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.refusal), std::string::npos) << message;
        }
        EXPECT_TRUE(fs::is_empty(dir.path()));
    }
}

// The program's bounds, checked on sizes alone: pictures of them are too large to
// make for a test, or cannot be made at all.
TEST(WriterLimits, ProgramBoundsHoldForEveryWriter) {
    struct Case {
        int width;
        int height;
        bool fits;
    };
    const Case cases[] = {
        {65536, 1, false},     {1, 65536, false},   {16384, 16384, true},
        {16384, 16385, false}, {65500, 4098, true}, {65500, 4099, false},
    };
    // Formats whose own header cannot hold the program's bounds: WebP stores 14-bit
    // sides, and libheif reads no AVIF side of 32768 or more.
    const std::map<std::string, int> formatSides = {{"WEBP", 16383}, {"AVIF", 32767}};
    for (const Codec* codec : allCodecs()) {
        if (!codec->writes() || codec->limits.iconSized) {
            continue;
        }
        const auto own = formatSides.find(codec->name);
        const int side = own == formatSides.end() ? kMaxDimension : own->second;
        if (own != formatSides.end()) {
            EXPECT_EQ(codec->limits.maxWidth, side) << codec->name;
            EXPECT_EQ(codec->limits.maxHeight, side) << codec->name;
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(codec->name) + " " + std::to_string(c.width) + " x " +
                         std::to_string(c.height));
            const auto check = [&] {
                checkWritableSize(codec->limits, codec->name, c.width, c.height, WriteOptions{});
            };
            if (c.fits && c.width <= side && c.height <= side) {
                EXPECT_NO_THROW(check());
            } else {
                EXPECT_THROW(check(), Error);
            }
        }
    }
}

TEST(WriterLimits, DepthsAFormatHasNoFormForAreRefused) {
    struct Case {
        const char* extension;
        int bits;
        bool taken;
    };
    const Case cases[] = {
        {"bmp", 16, false},
        {"png", 3, false},
        {"png", 2, true}, // a four-colour palette, as palette pictures turned keep it
        {"tif", 16, false},
        {"tga", 16, false},
        {"pcx", 2, false},
        {"tif", 2, true},
        {"ico", 16, false},
        {"bmp", 4, true},
        {"tga", 32, true},
        // These writers take any depth: JPEG is always true colour, GIF a palette.
        {"jpg", 16, true},
        {"gif", 2, true},
    };
    Picture picture;
    picture.color = gradientBitmap(5, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.extension) + " " + std::to_string(c.bits));
        if (c.taken) {
            EXPECT_FALSE(encodePicture(picture, c.extension, depth(c.bits)).empty());
            continue;
        }
        try {
            encodePicture(picture, c.extension, depth(c.bits));
            ADD_FAILURE() << "written";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("cannot be written with " +
                                                 std::to_string(c.bits) + " bits per pixel"),
                      std::string::npos)
                << e.what();
        }
    }
}

// Writers that store alpha would read past a plane of the wrong size; the others
// leave the plane aside.
TEST(WriterLimits, AnAlphaPlaneOfTheWrongSizeIsRefusedWhereItIsStored) {
    Picture picture;
    picture.color = gradientBitmap(5, 4);
    picture.alpha.assign(7, 128);
    for (const Codec* codec : allCodecs()) {
        if (!codec->writes()) {
            continue;
        }
        SCOPED_TRACE(codec->name);
        Bytes out;
        if (codec->limits.alpha) {
            EXPECT_THROW(codec->write(picture, depth(32), out), Error);
        } else {
            EXPECT_NO_THROW(codec->write(picture, WriteOptions{}, out));
        }
    }
}
