/*
 * Exercises the JPEG codec in both directions: decoding fixtures of several kinds, encoding
 * generated bitmaps and reading them back, and refusing bad data. Most tests fetch the codec
 * through jpeg() and call it directly, while those on misleading extensions and saved files use
 * loadPicture and savePicture. As JPEG is lossy, colours are compared within a tolerance or by
 * mean difference, but metadata such as the ICC profile has to return exactly. Bad input must end
 * in an Error, and where the cause matters its message is checked too.
 */
#include "platform/Error.h"
#include "platform/ImageIO.h"
#include "platform/codecs/jpeg/JpegTransform.h"
#include "support/TestSupport.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

using namespace lumigraf;
using namespace lumigraf::test;

namespace {

const Codec& jpeg() {
    const Codec* codec = codecForExtension("jpg");
    // ASSERT_NE returns without a value, so it cannot be used in a function that returns one.
    EXPECT_NE(codec, nullptr);
    return *codec;
}

// Hands the bytes to the JPEG codec itself, so the file's name plays no part in choosing a
// decoder.
Picture readFixture(const std::string& name) {
    const Bytes data = readBytes(fixture("jpeg/" + name));
    return jpeg().read(data);
}

Bytes encode(const Picture& picture, int quality) {
    WriteOptions options;
    options.quality = quality;
    return encodePicture(picture, "out.jpg", options);
}

void expectNear(Rgb actual, Rgb expected, int tolerance, const std::string& where) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

// The quadrant fixtures are 64 x 64 with a flat 32 x 32 colour in each corner.
void expectQuadrants(const FastBitmap& bitmap, const Rgb (&colours)[4], int tolerance,
                     const std::string& name) {
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(bitmap.width(), 64) << name;
    ASSERT_EQ(bitmap.height(), 64) << name;
    // Order is top left, top right, bottom left, bottom right, and colours must follow it. Each
    // point is about 16 pixels from the nearest colour edge, away from the blur that compression
    // causes there.
    const int centres[4][2] = {{16, 16}, {48, 16}, {16, 48}, {48, 48}};
    for (int i = 0; i < 4; ++i) {
        expectNear(pixelAt(bitmap, centres[i][0], centres[i][1]), colours[i], tolerance,
                   name + " quadrant " + std::to_string(i));
    }
}

// JPEG keeps colour at half resolution, so round trips are measured on a picture
// without hard colour edges.
FastBitmap smoothBitmap(int width, int height) {
    // Red grows to the right, green downwards and blue along the diagonal, each reaching 255 at
    // its far end. Width and height must be at least 2, because width - 1 and height - 1 are
    // divisors.
    FastBitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            setPixel(bitmap, x, y,
                     {static_cast<std::uint8_t>(x * 255 / (width - 1)),
                      static_cast<std::uint8_t>(y * 255 / (height - 1)),
                      static_cast<std::uint8_t>((x + y) * 255 / (width + height - 2))});
        }
    }
    return bitmap;
}

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kLime{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kWhite{255, 255, 255};

} // namespace

TEST(JpegReader, DecodesEveryKindOfJpeg) {
    struct Case {
        const char* file;
        int bitsPerPixel;
        Rgb colours[4];
        // Expected in both directions; 0 stands for a picture that reports no resolution.
        double dpi;
    };
    // Bits per pixel follow the components in the file: four for CMYK make 32, although the
    // colours are compared as RGB. The greyscale resolution is converted to inches: 118 * 2.54 =
    // 299.72.
    const Case cases[] = {
        {"quadrants-baseline.jpg", 24, {kRed, kLime, kBlue, kWhite}, 300},
        {"quadrants-progressive.jpg", 24, {kRed, kLime, kBlue, kWhite}, 0},
        // Adobe YCCK, stored inverted as Photoshop does.
        {"quadrants-cmyk.jpg", 32, {kRed, kLime, kBlue, kWhite}, 0},
        // 118 dots per centimetre.
        {"quadrants-greyscale-dpcm.jpg",
         8,
         {{0, 0, 0}, {64, 64, 64}, {191, 191, 191}, {255, 255, 255}},
         299.72},
    };
    for (const Case& c : cases) {
        const Picture picture = readFixture(c.file);
        EXPECT_EQ(picture.format, "JPEG") << c.file;
        EXPECT_EQ(picture.bitsPerPixel, c.bitsPerPixel) << c.file;
        EXPECT_FALSE(picture.hasAlpha()) << c.file;
        EXPECT_NEAR(picture.xResolution, c.dpi, 0.01) << c.file;
        EXPECT_NEAR(picture.yResolution, c.dpi, 0.01) << c.file;
        expectQuadrants(picture.color, c.colours, 6, c.file);
    }
}

TEST(JpegReader, RecognisesJpegByContentAndExtension) {
    EXPECT_TRUE(jpeg().matches(readBytes(fixture("jpeg/quadrants-baseline.jpg"))));
    // Only the bytes are passed in, so PNG content is rejected whatever the file is called.
    EXPECT_FALSE(jpeg().matches(readBytes(fixture("jpeg/png-with-jpeg-extension.jpg"))));
    // Covers upper case and a leading dot as well as the plain spellings.
    for (const char* ext : {"jpg", "JPEG", ".jpe", "jfif"}) {
        // Compares addresses: each spelling has to lead to the same codec object.
        EXPECT_EQ(codecForExtension(ext), &jpeg()) << ext;
    }
}

TEST(JpegReader, ExtensionThatLiesStillLoads) {
    const Picture jpegAsPng = loadPicture(fixture("jpeg/jpeg-with-png-extension.png"));
    EXPECT_EQ(jpegAsPng.format, "JPEG");
    expectQuadrants(jpegAsPng.color, {kRed, kLime, kBlue, kWhite}, 6, "jpeg named .png");

    const Picture pngAsJpeg = loadPicture(fixture("jpeg/png-with-jpeg-extension.jpg"));
    EXPECT_EQ(pngAsJpeg.format, "PNG");
    // PNG is lossless, so no tolerance is given here, unlike the 6 for the JPEG above.
    expectQuadrants(pngAsJpeg.color, {kRed, kLime, kBlue, kWhite}, 0, "png named .jpg");
}

TEST(JpegReader, KeepsExifBlockWithoutItsSignature) {
    const Bytes data = readBytes(fixture("exif/canon-all-fields.jpg"));
    const Picture picture = jpeg().read(data);
    // A TIFF header is eight bytes long; stopping here also keeps the memcmp below inside the
    // block.
    ASSERT_GE(picture.exif.size(), 8u);
    // exiftool writes big-endian TIFF structure: "MM", 42.
    const std::uint8_t tiffHeader[] = {'M', 'M', 0, 42};
    EXPECT_EQ(std::memcmp(picture.exif.data(), tiffHeader, 4), 0);

    // A file without the block yields an empty one and is not an error.
    EXPECT_TRUE(readFixture("quadrants-baseline.jpg").exif.empty());
}

TEST(JpegCodec, IccProfileIsReadAndWritten) {
    const Picture picture = readFixture("rose-with-icc.jpg");
    // Has to stop the test on failure, since the next check reads at offset 36.
    ASSERT_EQ(picture.icc.size(), 2576u);
    // Every ICC profile carries "acsp" at offset 36.
    EXPECT_EQ(std::memcmp(picture.icc.data() + 36, "acsp", 4), 0);
    // Where ghostscript's profiles are installed, the one the fixture was made with.
    const char* source = "/usr/share/color/icc/ghostscript/srgb.icc";
    // Depends on the machine: where the profile is not installed, this comparison is skipped and
    // the size and "acsp" checks remain.
    if (std::filesystem::exists(source)) {
        EXPECT_EQ(picture.icc, readBytes(source));
    }

    // The pixels go through lossy compression again, but the profile must come back byte for byte.
    const Picture again = jpeg().read(encode(picture, 90));
    EXPECT_EQ(again.icc, picture.icc);
    EXPECT_TRUE(readFixture("quadrants-baseline.jpg").icc.empty());
}

TEST(JpegWriter, RoundTripKeepsSizeAndColoursAtEveryQuality) {
    // Odd sizes leave partial 16 x 16 blocks at the right and bottom edges.
    Picture picture;
    // 97 = 6 * 16 + 1 and 61 = 3 * 16 + 13, so the last block is partial in both directions.
    picture.color = smoothBitmap(97, 61);
    struct Case {
        int quality;
        double meanLimit;
    };
    // Keep these in rising order of quality: the loop requires each file to be larger than the one
    // before. The limits tighten as quality rises.
    const Case cases[] = {{1, 25}, {30, 4}, {75, 2}, {90, 1.2}, {100, 1}};
    std::size_t previousSize = 0;
    for (const Case& c : cases) {
        const Bytes data = encode(picture, c.quality);
        EXPECT_GT(data.size(), previousSize) << "quality " << c.quality;
        previousSize = data.size();
        const Picture back = jpeg().read(data);
        ASSERT_EQ(back.width(), 97);
        ASSERT_EQ(back.height(), 61);
        EXPECT_EQ(back.bitsPerPixel, 24);
        EXPECT_LT(meanDifference(back.color, picture.color), c.meanLimit)
            << "quality " << c.quality;
    }
}

TEST(JpegWriter, EachChromaSamplingIsWrittenAsAsked) {
    Picture picture;
    picture.color = gradientBitmap(40, 24);
    for (const ChromaSampling sampling :
         {ChromaSampling::S444, ChromaSampling::S422, ChromaSampling::S420, ChromaSampling::S440,
          ChromaSampling::S411, ChromaSampling::Grey}) {
        WriteOptions options;
        options.jpegSampling = sampling;
        const Bytes out = encodePicture(picture, "x.jpg", options);
        const std::optional<JpegLayout> layout = jpegLayout(out);
        // Must hold before the optional is dereferenced below.
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->sampling, sampling);
        EXPECT_EQ(layout->width, 40);
        EXPECT_EQ(layout->height, 24);
    }
    // libjpeg's own choice when none is asked for.
    EXPECT_EQ(jpegLayout(encodePicture(picture, "x.jpg", {}))->sampling, ChromaSampling::S420);
    // Data that is not JPEG gives an empty optional, not an exception.
    EXPECT_FALSE(jpegLayout(Bytes{'n', 'o', 't'}));
}

TEST(JpegWriter, QualityOutsideItsRangeIsClamped) {
    Picture picture;
    picture.color = gradientBitmap(40, 30);
    // Compares the complete encoded bytes, so a quality outside 1 to 100 must give the very file
    // its nearest limit gives.
    EXPECT_EQ(encode(picture, 0), encode(picture, 1));
    EXPECT_EQ(encode(picture, -20), encode(picture, 1));
    EXPECT_EQ(encode(picture, 250), encode(picture, 100));
}

TEST(JpegWriter, AlphaIsDroppedAndColourKept) {
    Picture picture;
    picture.color = blockBitmap(32, 32, {{200, 30, 40}}, 32);
    // Every pixel is fully transparent, so blending with a background would lose the colour. The
    // later check expects 200, 30, 40 within 4, which shows that the alpha was ignored.
    picture.alpha.assign(32 * 32, 0);
    const Picture back = jpeg().read(encode(picture, 95));
    EXPECT_FALSE(back.hasAlpha());
    expectNear(pixelAt(back.color, 16, 16), {200, 30, 40}, 4, "transparent pixel");
}

TEST(JpegWriter, ResolutionIsWrittenInDotsPerInch) {
    Picture picture;
    picture.color = gradientBitmap(16, 16);
    // The two values differ so that swapping the axes would be noticed. Both are whole numbers, as
    // JFIF stores densities as integers, which allows the exact comparison.
    picture.xResolution = 300;
    picture.yResolution = 150;
    const Picture back = jpeg().read(encode(picture, 90));
    EXPECT_DOUBLE_EQ(back.xResolution, 300);
    EXPECT_DOUBLE_EQ(back.yResolution, 150);
}

TEST(JpegWriter, SavedFileLoadsBack) {
    TempDir dir;
    Picture picture;
    picture.color = smoothBitmap(50, 20);
    // Uses the long extension, and goes through a real file where the other round trips stay in
    // memory.
    const std::string path = dir.file("saved.jpeg");
    savePicture(picture, path, WriteOptions{});
    const Picture back = loadPicture(path);
    EXPECT_EQ(back.format, "JPEG");
    EXPECT_LT(meanDifference(back.color, picture.color), 1);
}

TEST(JpegReader, TruncatedDataIsAnError) {
    for (const char* name : {"quadrants-baseline.jpg", "quadrants-progressive.jpg",
                             "quadrants-cmyk.jpg", "rose-with-icc.jpg"}) {
        const Bytes whole = readBytes(fixture(std::string("jpeg/") + name));
        const std::size_t size = whole.size();
        // 2 leaves just the start marker and 3 splits the one after it. The last two remove the
        // end marker wholly or by half, so a file lacking nothing but its end must still be
        // refused. libjpeg by itself merely warns about missing data, so the codec has to turn
        // that into an error.
        for (std::size_t cut : {std::size_t(2), std::size_t(3), std::size_t(20), size / 3, size / 2,
                                size - 40, size - 2, size - 1}) {
            const Bytes part(whole.begin(), whole.begin() + static_cast<long>(cut));
            EXPECT_THROW(jpeg().read(part), Error) << name << " cut at " << cut;
        }
    }
}

TEST(JpegReader, TruncationIsNamedInTheMessage) {
    const Bytes whole = readBytes(fixture("jpeg/quadrants-baseline.jpg"));
    const Bytes part(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2));
    try {
        jpeg().read(part);
        FAIL() << "no error";
    } catch (const Error& e) {
        // The whole text must match here, whereas the tests for large sizes and scan floods look
        // for a fragment.
        EXPECT_STREQ(e.what(), "truncated JPEG data");
    }
}

TEST(JpegReader, EmptyAndForeignDataAreErrors) {
    EXPECT_THROW(jpeg().read(Bytes{}), Error);
    EXPECT_THROW(jpeg().read(readBytes(fixture("jpeg/png-with-jpeg-extension.jpg"))), Error);
    // Starts as a JPEG does, with a start marker and an application segment. A segment length
    // counts its own two bytes, so 2 means an empty one; the filler after it holds no marker.
    Bytes garbage = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02};
    garbage.resize(300, 0x5A);
    EXPECT_THROW(jpeg().read(garbage), Error);
}

TEST(JpegReader, HugeDimensionsAreRefusedBeforeAllocating) {
    Bytes data = readBytes(fixture("jpeg/quadrants-baseline.jpg"));
    std::size_t sof = 0;
    // Finds the baseline frame header, starting after the two-byte start marker. The bound keeps
    // the last byte patched below, sof + 8, inside the data.
    for (std::size_t i = 2; i + 9 < data.size(); ++i) {
        if (data[i] == 0xFF && data[i + 1] == 0xC0) {
            sof = i;
            break;
        }
    }
    // The search begins at 2, so 0 can only mean that nothing was found.
    ASSERT_NE(sof, 0u);
    // The frame header holds 16-bit sizes: 65000 x 65000 is the nearest to
    // 100000 x 100000 a JPEG can claim.
    for (std::size_t at : {sof + 5, sof + 7}) {
        // Marker, length and precision take five bytes, so height is at sof + 5 and width at sof +
        // 7, high byte first: 65000 is 0xFD, 0xE8.
        data[at] = 65000 >> 8;
        data[at + 1] = 65000 & 0xFF;
    }
    try {
        jpeg().read(data);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
    }
}

TEST(JpegReader, FloodOfProgressiveScansIsRefused) {
    // The last scan of the file repeated hundreds of times: each costs a full pass.
    const Bytes whole = readBytes(fixture("jpeg/quadrants-progressive.jpg"));
    std::size_t lastScan = 0;
    for (std::size_t i = 2; i + 1 < whole.size(); ++i) {
        if (whole[i] == 0xFF && whole[i + 1] == 0xDA) {
            // There is no break, so the final match wins: the start of the last scan.
            lastScan = i;
        }
    }
    ASSERT_NE(lastScan, 0u);
    const auto scanBegin = whole.begin() + static_cast<long>(lastScan);
    const auto scanEnd = whole.end() - 2; // before the end marker
    Bytes flood(whole.begin(), scanEnd);
    for (int i = 0; i < 600; ++i) {
        // Copies from whole, not from flood: inserting can reallocate flood, which would
        // invalidate iterators into it.
        flood.insert(flood.end(), scanBegin, scanEnd);
    }
    // Puts back the end marker left out above, so the stream is complete and cannot be refused as
    // truncated.
    flood.push_back(0xFF);
    flood.push_back(0xD9);
    try {
        jpeg().read(flood);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("scans"), std::string::npos) << e.what();
    }
}
