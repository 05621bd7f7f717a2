/*
 * Checks how camera data is read from pictures and written back into them. For reading, a picture
 * is loaded, its raw Exif block is parsed into a record, and gaps are filled from the picture or
 * its file. For writing, a block is prepared for output, encoded into a JPEG and decoded again, so
 * the parser judges what was written. The helpers call Exiv2 directly to build and inspect blocks
 * without the code under test.
 */
#include "platform/Error.h"
#include "platform/ImageIO.h"
#include "platform/exif/Exif.h"
#include "platform/exif/Thumbnail.h"
#include "support/TestSupport.h"

#include <ctime>
#include <exiv2/exiv2.hpp>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace lumigraf;
using namespace lumigraf::test;

namespace {

std::string localText(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[80];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// A block holding just the given tags, as another program might write it.
Bytes exifBlock(const std::vector<std::pair<std::string, std::string>>& tags) {
    Exiv2::ExifData data;
    for (const auto& [key, value] : tags) {
        // Indexing adds the tag when it is absent, and the string is read in the default type
        // Exiv2 knows for that key. A key given twice keeps its last value.
        data[key] = value;
    }
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, data);
    return blob;
}

Bytes thumbnailOf(const Bytes& block) {
    Exiv2::ExifData data;
    Exiv2::ExifParser::decode(data, block.data(), static_cast<std::uint32_t>(block.size()));
    // The copy owns its memory and frees it on return, hence the second copy into Bytes. Without a
    // thumbnail the buffer is empty and so is the result.
    const Exiv2::DataBuf buffer = Exiv2::ExifThumbC(data).copy();
    return Bytes(buffer.pData_, buffer.pData_ + buffer.size_);
}

// Asks Exiv2 itself whether the tag is present, so an absent tag can be told from one whose value
// is empty or zero.
bool hasKey(const Bytes& block, const char* key) {
    Exiv2::ExifData data;
    Exiv2::ExifParser::decode(data, block.data(), static_cast<std::uint32_t>(block.size()));
    return data.findKey(Exiv2::ExifKey(key)) != data.end();
}

Bytes writeJpeg(const Picture& picture, bool makerTags, bool regenerateThumbnail) {
    WriteOptions options;
    options.quality = 90;
    options.makerTags = makerTags;
    options.regenerateThumbnail = regenerateThumbnail;
    return encodePicture(picture, "out.jpg", options);
}

} // namespace

TEST(ExifRecord, ReadsEveryFieldExiftoolWrote) {
    const std::string path = fixture("exif/canon-all-fields.jpg");
    const Picture picture = loadPicture(path);
    const TMyExif r = ReadExifRecord(path, picture);
    EXPECT_EQ(r.Make, "Canon");
    EXPECT_EQ(r.Model, "Canon EOS 5D");
    EXPECT_EQ(r.Software, "Firmware 1.1.1");
    EXPECT_EQ(r.Copyright, "(c) Test Photographer");
    EXPECT_EQ(r.Artist, "Test Photographer");
    EXPECT_EQ(r.ImageDescription, "A red rose");
    // DateTime comes back with dashes, while the next two dates keep the colons in which Exif
    // stores them.
    EXPECT_EQ(r.DateTime, "2008-05-01 10:20:30");
    EXPECT_EQ(r.DateTimeOriginal, "2008:04:30 09:08:07");
    EXPECT_EQ(r.DateTimeDigitized, "2008:04:30 09:08:08");
    // APEX values: log2(1 / exposure time) and 2 log2(f-number).
    EXPECT_NEAR(r.ShutterSpeedValue, 23917.0 / 4049, 1e-12);
    EXPECT_NEAR(r.FNumber, 5.6, 1e-9);
    EXPECT_NEAR(r.FNumberCopy, 5.6, 1e-9);
    EXPECT_NEAR(r.FocalLength, 50, 1e-9);
    EXPECT_NEAR(r.ExposureTime, 1.0 / 60, 1e-12);
    EXPECT_NEAR(r.ExposureTimeCopy, 1.0 / 60, 1e-12);
    EXPECT_EQ(r.UserComment, "Rose in the garden");
    EXPECT_EQ(r.Orientation, 6);
    EXPECT_EQ(r.ExposureProgram, 2);
    // 2 log2(5.6) is about 4.971, which agrees with FNumber, and the 2.971 of the next line stands
    // for f/2.8.
    EXPECT_NEAR(r.ApertureValue, 40761.0 / 8200, 1e-12);
    EXPECT_NEAR(r.MaxApertureValue, 24361.0 / 8200, 1e-12);
    EXPECT_NEAR(r.CompressedBitsPerPixel, 4, 1e-9);
    EXPECT_EQ(r.ISOSpeed, 400);
    EXPECT_EQ(r.Width, 70);
    EXPECT_EQ(r.Height, 46);
    EXPECT_DOUBLE_EQ(r.XResolution, 240);
    EXPECT_DOUBLE_EQ(r.YResolution, 180);
    EXPECT_EQ(r.MeteringMode, 5);
    EXPECT_EQ(r.LightSource, 21);
    EXPECT_EQ(r.Flash, 25);
}

// UTF-16 text takes the byte order of the block around it. Read the wrong way round, the sun sign
// U+2600 would become U+0026, an ampersand.
TEST(ExifRecord, UnicodeUserCommentFollowsTheBlockByteOrder) {
    for (const char* name : {"exif/unicode-comment-le.jpg", "exif/unicode-comment-be.jpg"}) {
        const Picture picture = loadPicture(fixture(name));
        EXPECT_EQ(parseExif(picture.exif).UserComment, "Grüße aus Köln ☀") << name;
    }
}

// Without a block, text fields are empty and numbers 0, but a nonzero Width is no sign of Exif
// data: size and resolution come from the picture.
TEST(ExifRecord, PictureWithoutExifHasEmptyFieldsAndItsOwnSizeAndResolution) {
    Picture picture = loadPicture(fixture("jpeg/quadrants-baseline.jpg"));
    const TMyExif r = ReadExifRecord(fixture("jpeg/quadrants-baseline.jpg"), picture);
    EXPECT_EQ(r.Make, "");
    EXPECT_EQ(r.UserComment, "");
    EXPECT_EQ(r.ExposureTime, 0);
    EXPECT_EQ(r.Flash, 0);
    EXPECT_EQ(r.Width, 64);
    EXPECT_EQ(r.Height, 64);
    EXPECT_DOUBLE_EQ(r.XResolution, 300);
    EXPECT_DOUBLE_EQ(r.YResolution, 300);
}

TEST(ExifRecord, DateWithoutExifIsTheFileCreationTime) {
    TempDir dir;
    const std::string path = dir.file("no-date.jpg");
    writeBytes(path, readBytes(fixture("jpeg/quadrants-baseline.jpg")));
    // Move the modification time away so that the two cannot be confused.
    const timespec times[2] = {{0, UTIME_OMIT}, {946684800, 0}}; // 2000-01-01
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

    struct statx info {};
    ASSERT_EQ(::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &info), 0);
    // The mask tells which fields the kernel filled in. Without this bit stx_btime holds no usable
    // time to compare with.
    if (!(info.stx_mask & STATX_BTIME)) {
        GTEST_SKIP() << "this file system records no creation time";
    }
    const TMyExif r = ReadExifRecord(path, loadPicture(path));
    EXPECT_EQ(r.DateTime, localText(static_cast<std::time_t>(info.stx_btime.tv_sec)));
}

// Follows DateTime to its last fallback: month 13 is refused, and the path names no file whose
// creation time could stand in, so the current time is used.
TEST(ExifRecord, UnreadableDateIsTheTimeOfReading) {
    Picture picture;
    picture.color = gradientBitmap(8, 8);
    picture.exif = exifBlock({{"Exif.Image.DateTime", "2008:13:01 10:20:30"}});
    const std::string before = localText(std::time(nullptr));
    const TMyExif r = ReadExifRecord("/nonexistent/file.jpg", picture);
    const std::string after = localText(std::time(nullptr));
    // The clock may tick during the call, so two readings bracket the result. Comparing strings
    // works because the fields have fixed width and run from year to second.
    EXPECT_GE(r.DateTime, before);
    EXPECT_LE(r.DateTime, after);
}

TEST(ExifDate, NormalisesOnlyRealExifDates) {
    // An accepted date changes only its two date colons into dashes; a refused one gives an empty
    // string. The shape must match exactly, so a trailing space or a missing time is enough to
    // refuse it, and the day must exist: 29 February passes in 2024 and fails in 2023.
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"2008:05:01 10:20:30", "2008-05-01 10:20:30"},
        {"1999:12:31 23:59:59", "1999-12-31 23:59:59"},
        {"2024:02:29 00:00:00", "2024-02-29 00:00:00"},
        {"2023:02:29 00:00:00", ""}, // not a leap year
        {"2008:13:01 10:20:30", ""},
        {"2008:04:31 10:20:30", ""},
        {"2008:05:01 24:00:00", ""},
        {"2008:05:01 10:60:00", ""},
        {"0000:00:00 00:00:00", ""}, // what cameras write when the clock is unset
        {"2008-05-01 10:20:30", ""},
        {"2008:05:01", ""},
        {"2008:05:01 10:20:30 ", ""},
        {"2008:O5:01 10:20:30", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normaliseExifDate(c.in), c.out) << '"' << c.in << '"';
    }
}

TEST(ExifParse, DamagedBlocksGiveNoFieldsAndNoCrash) {
    const Bytes good = loadPicture(fixture("exif/canon-all-fields.jpg")).exif;
    EXPECT_EQ(parseExif(Bytes{}).Make, "");
    EXPECT_EQ(parseExif(Bytes(100, 0xAB)).Make, "");
    // 4 stops inside the eight-byte TIFF header and 8 leaves the header without a directory. What
    // survives a cut is not checked, only that parsing returns.
    for (std::size_t cut : {std::size_t(4), std::size_t(8), std::size_t(30), good.size() / 2}) {
        parseExif(ByteView(good.data(), cut));
    }
    Bytes wrongOffsets = good;
    // The header is spared so that damage falls on what follows it. Directory entries have 12
    // bytes, and since 7 and 12 share no factor, the overwritten byte shifts through different
    // positions within them.
    for (std::size_t i = 8; i < wrongOffsets.size(); i += 7) {
        wrongOffsets[i] = 0xFF;
    }
    parseExif(wrongOffsets);
}

TEST(ExifExtract, FindsTheBlockOfTiffAndPngFiles) {
    for (const char* name : {"exif/tiff-with-exif.tif", "exif/png-with-exif.png"}) {
        const Bytes block = extractExifBlock(readBytes(fixture(name)));
        ASSERT_FALSE(block.empty()) << name;
        const TMyExif r = parseExif(block);
        EXPECT_EQ(r.Make, "Nikon") << name;
        EXPECT_EQ(r.Model, "D700") << name;
        EXPECT_EQ(r.ISOSpeed, 800) << name;
        EXPECT_EQ(r.DateTimeOriginal, "2011:12:13 14:15:16") << name;
        // How the TIFF stores its own pixels is no part of the carried block.
        EXPECT_FALSE(hasKey(block, "Exif.Image.StripOffsets")) << name;
        EXPECT_FALSE(hasKey(block, "Exif.Image.ImageWidth")) << name;
    }
    // Finding no Exif is a normal answer: a picture without it, bytes of no known format and empty
    // input give an empty block, not an exception.
    EXPECT_TRUE(extractExifBlock(readBytes(fixture("jpeg/quadrants-baseline.jpg"))).empty());
    EXPECT_TRUE(extractExifBlock(Bytes(64, 0x11)).empty());
    EXPECT_TRUE(extractExifBlock(Bytes{}).empty());
}

// Compares whole blocks, since a parsed record would not show every lost or moved tag. Thumbnail
// regeneration stays off because it changes the block.
TEST(ExifOutput, JpegSourceBlockIsCarriedAsItIs) {
    const Picture source = loadPicture(fixture("exif/canon-all-fields.jpg"));
    const Picture written = decodePicture(writeJpeg(source, false, false), "out.jpg");
    EXPECT_EQ(written.exif, source.exif);
    // The maker tags leave a block that names its maker alone.
    const Picture withMakerTags = decodePicture(writeJpeg(source, true, false), "out.jpg");
    EXPECT_EQ(withMakerTags.exif, source.exif);
}

TEST(ExifOutput, MakerTagsOnlyWhenTheSourceNamesNoMaker) {
    struct Case {
        const char* source;
        const char* make;
        const char* model;
        const char* software;
    };
    // Make alone decides. Canon keeps its three values, a picture without Exif gets all three, and
    // the Nikon block keeps its empty Model and Software, so tags of two makers are not mixed.
    const Case cases[] = {
        {"exif/canon-all-fields.jpg", "Canon", "Canon EOS 5D", "Firmware 1.1.1"},
        {"jpeg/quadrants-baseline.jpg", "Kvo", "Vexo Photo Studio", "Vexo VudizIvod"},
        {"exif/unicode-comment-le.jpg", "Nikon", "", ""},
    };
    for (const Case& c : cases) {
        const Picture source = loadPicture(fixture(c.source));
        const Picture written = decodePicture(writeJpeg(source, true, true), "out.jpg");
        const TMyExif r = parseExif(written.exif);
        EXPECT_EQ(r.Make, c.make) << c.source;
        EXPECT_EQ(r.Model, c.model) << c.source;
        EXPECT_EQ(r.Software, c.software) << c.source;
    }
    // A source whose block lacks only Make still gets all three.
    Picture noMake;
    noMake.color = gradientBitmap(20, 10);
    // Model is replaced along with the absent Make, while Artist is no maker tag and stays.
    noMake.exif = exifBlock({{"Exif.Image.Model", "Mystery"}, {"Exif.Image.Artist", "Ann"}});
    const TMyExif r = parseExif(exifForOutput(noMake.exif, noMake.color, true, false));
    EXPECT_EQ(r.Make, "Kvo");
    EXPECT_EQ(r.Model, "Vexo Photo Studio");
    EXPECT_EQ(r.Software, "Vexo VudizIvod");
    EXPECT_EQ(r.Artist, "Ann");
}

// Asking for a thumbnail does not by itself create a block: with an empty source and no maker tags
// the output stays empty.
TEST(ExifOutput, NothingToWriteWithoutSourceOrMakerTags) {
    const FastBitmap image = gradientBitmap(40, 30);
    EXPECT_TRUE(exifForOutput(Bytes{}, image, false, true).empty());
    EXPECT_TRUE(exifForOutput(Bytes{}, image, false, false).empty());
    Picture plain;
    plain.color = image;
    EXPECT_TRUE(decodePicture(writeJpeg(plain, false, true), "out.jpg").exif.empty());
}

TEST(ExifOutput, RegeneratedThumbnailIs160WideInProportionAndDecodes) {
    struct Case {
        int width;
        int height;
        int thumbnailHeight;
    };
    // The height is height * 160 / width, rounded to the nearest and at least 1. 90 x 120 gives
    // 213.3 and so 213, 1000 x 10 gives 1.6 and so 2, and 3000 x 1 gives 0.05, which is raised to
    // 1. An image narrower than 160 is enlarged.
    const Case cases[] = {
        {400, 300, 120}, {640, 480, 120}, {90, 120, 213}, {1000, 10, 2}, {3000, 1, 1}};
    const Bytes source = loadPicture(fixture("exif/canon-all-fields.jpg")).exif;
    for (const Case& c : cases) {
        const FastBitmap image = gradientBitmap(c.width, c.height);
        const Bytes block = exifForOutput(source, image, true, true);
        const Bytes jpeg = thumbnailOf(block);
        ASSERT_FALSE(jpeg.empty()) << c.width << " x " << c.height;
        const Picture thumbnail = decodePicture(jpeg, "thumbnail.jpg");
        EXPECT_EQ(thumbnail.width(), 160);
        EXPECT_EQ(thumbnail.height(), c.thumbnailHeight) << c.width << " x " << c.height;
        EXPECT_EQ(parseExif(block).Make, "Canon");
    }
}

TEST(ExifThumbnail, ReductionAveragesRatherThanPicks) {
    // One-pixel black and white columns: picking pixels would give black or white.
    FastBitmap stripes(1600, 1200);
    for (int y = 0; y < stripes.height(); ++y) {
        for (int x = 1; x < stripes.width(); x += 2) {
            setPixel(stripes, x, y, {255, 255, 255});
        }
    }
    const FastBitmap small = exif::reduceForThumbnail(stripes, 160, 120);
    for (int y = 0; y < small.height(); y += 7) {
        for (int x = 0; x < small.width(); x += 5) {
            EXPECT_NEAR(pixelAt(small, x, y).g, 128, 20) << x << "," << y;
        }
    }
    // Flat areas keep their colour exactly.
    const FastBitmap blocks = blockBitmap(320, 240, {{10, 200, 30}, {250, 250, 0}}, 80);
    const FastBitmap half = exif::reduceForThumbnail(blocks, 160, 120);
    // At half size (20, 20) falls on (40, 40) and (60, 20) on (120, 40), well inside blocks 80
    // pixels wide, so no neighbouring colour mixes in.
    EXPECT_EQ(pixelAt(half, 20, 20), pixelAt(blocks, 40, 40));
    EXPECT_EQ(pixelAt(half, 60, 20), pixelAt(blocks, 120, 40));
}

// Goes through a real file and with a new thumbnail, so the block does not pass unchanged.
// DateTime must still come from it and not from the creation time of the new file.
TEST(ExifOutput, JpegRoundTripThroughFilesKeepsTheCameraFields) {
    TempDir dir;
    const std::string out = dir.file("out.jpg");
    WriteOptions options;
    options.quality = 80;
    options.makerTags = true;
    options.regenerateThumbnail = true;
    savePicture(loadPicture(fixture("exif/canon-all-fields.jpg")), out, options);
    const Picture back = loadPicture(out);
    const TMyExif r = ReadExifRecord(out, back);
    EXPECT_EQ(r.Make, "Canon");
    EXPECT_EQ(r.DateTime, "2008-05-01 10:20:30");
    EXPECT_NEAR(r.ExposureTime, 1.0 / 60, 1e-12);
    EXPECT_EQ(r.Orientation, 6);
    EXPECT_EQ(r.UserComment, "Rose in the garden");
}
