/*
 * Exercises the camera raw reader with one small DNG fixture and with damaged or invented bytes.
 * Some tests go through decodePicture, which is also given a file name, while others call rawCodec
 * directly. Good input is judged by format, size, sampled pixels and Exif; bad input has to end in
 * an Error, because an exception of another type escapes and fails the test. The pseudo-random
 * tests start from fixed seeds, so a failure repeats from run to run.
 */
#include "platform/Error.h"
#include "platform/ImageIO.h"
#include "platform/exif/Exif.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace lumigraf {
// A const object at namespace scope has internal linkage by default, so extern is needed to reach
// a definition in another source file.
extern const Codec rawCodec;
extern const Codec tiffCodec;
} // namespace lumigraf

using namespace lumigraf;
using namespace lumigraf::test;

namespace {

// A 64 x 48 DNG whose RGGB sensor data is evenly lit grey on the left half, lit
// only on the red photosites top right and only on the blue ones bottom right.
const char* const kDng = "raw/cfa-grey-red-blue-64x48.dng";

Bytes dng() {
    return readBytes(fixture(kDng));
}

TEST(Raw, DecodesTheSensorDataInColour) {
    const Picture picture = decodePicture(dng(), "photo.dng");
    ASSERT_EQ(picture.width(), 64);
    ASSERT_EQ(picture.height(), 48);
    EXPECT_EQ(picture.format, "RAW");
    EXPECT_EQ(picture.bitsPerPixel, 24);
    EXPECT_FALSE(picture.hasAlpha());

    // The sample points lie well away from the borders at x = 32 and, on the right, y = 24, so
    // colours interpolated across an edge do not disturb them.
    const Rgb grey = pixelAt(picture.color, 12, 24);
    EXPECT_GT(grey.g, 40);
    EXPECT_LE(std::abs(grey.r - grey.g), 8);
    EXPECT_LE(std::abs(grey.b - grey.g), 8);
    const Rgb red = pixelAt(picture.color, 48, 10);
    EXPECT_GT(red.r, red.g + 60);
    EXPECT_GT(red.r, red.b + 60);
    const Rgb blue = pixelAt(picture.color, 48, 38);
    EXPECT_GT(blue.b, blue.r + 60);
    EXPECT_GT(blue.b, blue.g + 60);
}

TEST(Raw, EveryRawExtensionKeepsTiffStructuredRawsWithThisReader) {
    const Bytes data = dng();
    EXPECT_TRUE(rawCodec.matches(data));
    // The bytes stay the same and only the name changes, so a failure here is down to the
    // extension.
    for (const std::string& extension : rawCodec.extensions) {
        const Picture picture = decodePicture(data, "photo." + extension);
        EXPECT_EQ(picture.format, "RAW") << extension;
        EXPECT_EQ(picture.width(), 64) << extension;
    }
}

TEST(Raw, AnOrdinaryTiffNamedAsRawIsLeftToTheTiffReader) {
    const Bytes tiff = readBytes(fixture("raw/plain-tiff-named.nef"));
    EXPECT_FALSE(rawCodec.matches(tiff));
    EXPECT_EQ(codecForContent(tiff), &tiffCodec);
}

TEST(Raw, SignaturesOfTheOtherRawLayoutsAreRecognised) {
    // Heads with embedded zeros need an explicit length, as a plain literal would end at the first
    // one. The last head is split in two because "\x18f" would be read as one longer hex escape.
    const std::vector<std::string> heads = {std::string("II\x1a\0\0\0HEAPCCDR", 14),
                                            "FUJIFILMCCD-RAW ",
                                            std::string("\0MRM\0\0", 6),
                                            "FOVb",
                                            "IIRO",
                                            std::string("IIU\0", 4),
                                            std::string("\0\0\0\x18"
                                                        "ftypcrx ",
                                                        12)};
    for (const std::string& head : heads) {
        const ByteView view(reinterpret_cast<const std::uint8_t*>(head.data()), head.size());
        EXPECT_TRUE(rawCodec.matches(view)) << head;
    }
    const std::uint8_t jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0};
    EXPECT_FALSE(rawCodec.matches(ByteView(jpeg)));
}

TEST(Raw, ExifComesFromTheRawFile) {
    const Picture picture = decodePicture(dng(), "photo.nef");
    ASSERT_FALSE(picture.exif.empty());
    const TMyExif exif = parseExif(picture.exif);
    EXPECT_EQ(exif.Make, "Synthetic");
    EXPECT_EQ(exif.Artist, "Test Artist");
    EXPECT_EQ(exif.DateTimeOriginal, "2021:06:07 08:09:10");
}

TEST(Raw, TruncatedDataIsAnError) {
    const Bytes whole = dng();
    // Lengths below 64 are tried one by one, later ones in steps of an eightieth of the file. The
    // minimum of 1 keeps the loop moving when the file has fewer than 80 bytes.
    const std::size_t step = std::max<std::size_t>(1, whole.size() / 80);
    for (std::size_t length = 0; length < whole.size(); length += length < 64 ? 1 : step) {
        const ByteView cut(whole.data(), length);
        EXPECT_THROW(rawCodec.read(cut), Error) << "cut to " << length;
    }
}

TEST(Raw, GarbageIsAnError) {
    Bytes noise(4096);
    std::uint32_t seed = 99;
    for (std::uint8_t& byte : noise) {
        seed = seed * 1103515245u + 12345u;
        // The top byte is taken because the low bits of this kind of generator repeat after short
        // periods.
        byte = static_cast<std::uint8_t>(seed >> 24);
    }
    const std::vector<std::string> heads = {"",
                                            std::string("II*\0", 4),
                                            std::string("MM\0*", 4),
                                            std::string("II\x1a\0\0\0HEAPCCDR", 14),
                                            "FUJIFILMCCD-RAW ",
                                            std::string("\0MRM", 4),
                                            "FOVb",
                                            "IIRO",
                                            std::string("IIU\0", 4)};
    for (const std::string& head : heads) {
        Bytes data(head.begin(), head.end());
        data.insert(data.end(), noise.begin(), noise.end());
        // A try block instead of EXPECT_THROW lets the message be checked too.
        try {
            rawCodec.read(data);
            ADD_FAILURE() << "noise after \"" << head << "\" was read";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()), "");
        }
    }
    EXPECT_THROW(rawCodec.read(ByteView()), Error);
    try {
        rawCodec.read(noise);
        ADD_FAILURE() << "noise was read";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "not a camera raw file this program can read");
    }
}

// Sets a directory entry of the fixture's first directory to one LONG value.
void setTag(Bytes& data, std::uint16_t tag, std::uint32_t value) {
    const auto u16 = [&](std::size_t at) { return data[at] | (data[at + 1] << 8); };
    // The directory offset is read low byte first, so the fixture has to be a little-endian file.
    const std::size_t directory = data[4] | (data[5] << 8) | (data[6] << 16) | (data[7] << 24);
    for (int i = 0; i < u16(directory); ++i) {
        // A two-byte entry count comes first, then 12 bytes an entry: tag, type, count and value.
        const std::size_t entry = directory + 2 + 12 * i;
        if (u16(entry) == tag) {
            // Type 4 (LONG) and count 1 are written along with the value, so an entry that was a
            // SHORT before can hold 100000 as well.
            const std::uint8_t bytes[] = {4,
                                          0,
                                          1,
                                          0,
                                          0,
                                          0,
                                          std::uint8_t(value),
                                          std::uint8_t(value >> 8),
                                          std::uint8_t(value >> 16),
                                          std::uint8_t(value >> 24)};
            std::copy(std::begin(bytes), std::end(bytes), data.begin() + entry + 2);
            return;
        }
    }
    // FAIL only leaves this function; the calling test goes on with unchanged data.
    FAIL() << "no tag " << tag;
}

TEST(Raw, HostileSizesAreRefused) {
    // 100000 squared exceeds 32 bits, 60000 squared (3.6 billion) exceeds only a signed 32-bit
    // integer, and 20000 squared fits both. Even 1000 squared is far more than the 64 x 48 = 3072
    // sensor values in the file.
    for (const std::uint32_t side : {100000u, 60000u, 20000u, 1000u}) {
        Bytes data = dng();
        setTag(data, 256, side); // ImageWidth
        setTag(data, 257, side); // ImageLength
        EXPECT_THROW(rawCodec.read(data), Error) << side;
    }
}

TEST(Raw, CorruptedBytesNeverCrash) {
    const Bytes original = dng();
    std::uint32_t seed = 4321;
    const auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 80; ++round) {
        Bytes data = original;
        // Half the rounds hit the directories and tag values, half anywhere.
        const std::size_t span = round % 2 ? data.size() : 540;
        for (int i = 0; i < 3; ++i) {
            // The XOR value lies between 1 and 255, never 0, so no single hit leaves its byte as
            // it was.
            data[(next() >> 8) % span] ^= static_cast<std::uint8_t>(1 + (next() >> 8) % 255);
        }
        try {
            const Picture picture = rawCodec.read(data);
            EXPECT_FALSE(picture.color.empty());
        } catch (const Error&) {
        }
    }
}

} // namespace
