/*
 * Exercises reading of HEIF and AVIF, writing of AVIF, and the checks that refuse malformed files
 * before libheif decodes them. Most inputs derive from one picture of four flat quadrants, so a
 * wrong turn, crop or channel order shows up as a wrong colour in a known place. Files our writer
 * does not make are built through libheif directly or by patching bytes of a fixture. Colours and
 * alpha are compared with a tolerance because the coding is lossy, while EXIF and ICC data must
 * match exactly. Several tests run the command line to follow orientation and metadata through to
 * the output files.
 */
#include "output/PictureFiles.h"
#include "platform/Error.h"
#include "platform/ImageIO.h"
#include "platform/Limits.h"
#include "platform/codecs/heif/HeifSupport.h"
#include "platform/exif/Exif.h"
#include "platform/exif/ExifOrientation.h"
#include "support/CliRun.h"
#include "support/TestSupport.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <libheif/heif.h>

namespace lumigraf {
// Declared here so that tests can call one particular codec, whatever the content or file name
// would select. The extern is needed because a const object at namespace scope is otherwise
// private to its source file.
extern const Codec heifCodec;
extern const Codec avifCodec;
} // namespace lumigraf

using namespace lumigraf;
using namespace lumigraf::test;

namespace {

const Rgb kRed{255, 0, 0};
const Rgb kLime{0, 255, 0};
const Rgb kBlue{0, 0, 255};
const Rgb kWhite{255, 255, 255};

// Lossy coding blurs edges and shifts flat colours by a few steps.
constexpr int kTolerance = 12;

// The name is passed on together with the bytes, since decodePicture takes both.
Picture decodeFixture(const std::string& name) {
    return decodePicture(readBytes(fixture(name)), name);
}

// Takes the worst channel rather than an average, so a single channel off by 13 exceeds kTolerance
// even when the other two match.
int channelDistance(Rgb a, Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The centres of the four quadrants hold these colours: top left, top right, bottom
// left, bottom right.
void expectQuadrants(const FastBitmap& bitmap, const std::array<Rgb, 4>& colours,
                     const std::string& what) {
    // The sample points lie at quarters of each side, far from the edges that lossy coding blurs.
    // For 64 x 48 they are (16, 12), (48, 12), (16, 36) and (48, 36).
    const int w = bitmap.width();
    const int h = bitmap.height();
    const int xs[] = {w / 4, 3 * w / 4, w / 4, 3 * w / 4};
    const int ys[] = {h / 4, h / 4, 3 * h / 4, 3 * h / 4};
    for (int i = 0; i < 4; ++i) {
        const Rgb got = pixelAt(bitmap, xs[i], ys[i]);
        EXPECT_LE(channelDistance(got, colours[i]), kTolerance)
            << what << " quadrant " << i << ": " << int(got.r) << "," << int(got.g) << ","
            << int(got.b);
    }
}

// The order is the one expectQuadrants expects, and quadPicture indexes it as 2 * row + column.
const std::array<Rgb, 4> kQuad = {kRed, kLime, kBlue, kWhite};

// Big endian TIFF header and one IFD: Make "Lumicam", Orientation as given.
Bytes exifBlock(int orientation) {
    // Big endian mark, the number 42, the first directory at offset 8, and its count of two
    // entries: ten bytes in all.
    Bytes b = {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 2};
    // Appends one twelve-byte directory entry with the high byte of each field first.
    const auto entry = [&](int tag, int type, int count, std::uint32_t value) {
        const std::uint8_t bytes[] = {
            std::uint8_t(tag >> 8),    std::uint8_t(tag),         std::uint8_t(type >> 8),
            std::uint8_t(type),        std::uint8_t(count >> 24), std::uint8_t(count >> 16),
            std::uint8_t(count >> 8),  std::uint8_t(count),       std::uint8_t(value >> 24),
            std::uint8_t(value >> 16), std::uint8_t(value >> 8),  std::uint8_t(value)};
        b.insert(b.end(), bytes, bytes + 12);
    };
    // The text starts at 38 because the header and count take 10 bytes, two entries 24 and the
    // closing link 4. Adding an entry would move it by 12.
    entry(271, 2, 8, 38);                                            // Make, ASCII at offset 38
    // A 16-bit value sits at the front of the four-byte field, hence the shift: orientation 6 is
    // stored as 00 06 00 00.
    entry(274, 3, 1, static_cast<std::uint32_t>(orientation) << 16); // Orientation
    b.insert(b.end(), {0, 0, 0, 0});                                 // no next IFD
    const char make[] = "Lumicam";
    // The size includes the terminating zero, which makes the 8 characters that the Make entry
    // declares.
    b.insert(b.end(), make, make + sizeof make);
    return b;
}

// A picture of 64 x 48 whose quadrants are kQuad, alpha 255 on top and 64 below when
// asked.
Picture quadPicture(int width = 64, int height = 48, bool alpha = false) {
    Picture picture;
    picture.color = FastBitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // In a 64 x 48 picture, (40, 30) gives 2 + 1 = 3, which is white. With an odd size the
            // extra column or row goes to the right or lower half, as the division rounds down.
            setPixel(picture.color, x, y, kQuad[(y >= height / 2 ? 2 : 0) + (x >= width / 2)]);
        }
    }
    if (alpha) {
        picture.alpha.resize(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            // The two levels lie far apart, so a lost, constant or upside-down alpha plane cannot
            // pass within the tolerance.
            std::fill_n(picture.alpha.begin() + static_cast<std::ptrdiff_t>(y) * width, width,
                        y < height / 2 ? 255 : 64);
        }
    }
    return picture;
}

// One fixture with what its reader must report. The quadrant colours are the same for every case
// and so are not listed.
struct ReadCase {
    const char* file;
    const char* format;
    int bitsPerSample;
    bool alpha;
};

// GoogleTest calls this to name the parameter in messages instead of dumping its bytes. It is
// found by argument type, so it must stay in the same namespace as ReadCase.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.file;
}

class HeifRead : public testing::TestWithParam<ReadCase> {};

TEST_P(HeifRead, GivesTheQuadrantsItWasMadeFrom) {
    const ReadCase& c = GetParam();
    const Picture picture = decodeFixture(c.file);
    ASSERT_EQ(picture.width(), 64);
    ASSERT_EQ(picture.height(), 48);
    EXPECT_EQ(picture.format, c.format);
    EXPECT_EQ(picture.bitsPerSample, c.bitsPerSample);
    // Ten bits without alpha make 30, eight bits with alpha make 32. The 10-bit file is still
    // compared with the same 0 to 255 colours.
    EXPECT_EQ(picture.bitsPerPixel, c.bitsPerSample * (c.alpha ? 4 : 3));
    expectQuadrants(picture.color, kQuad, c.file);
    ASSERT_EQ(picture.hasAlpha(), c.alpha);
    if (c.alpha) {
        ASSERT_EQ(picture.alpha.size(), 64u * 48u);
        // 12 * 64 + 16 is the centre of the top left quadrant, 36 * 64 + 48 that of the bottom
        // right.
        EXPECT_NEAR(picture.alpha[12 * 64 + 16], 255, kTolerance);
        EXPECT_NEAR(picture.alpha[36 * 64 + 48], 64, kTolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, HeifRead,
                         testing::Values(ReadCase{"heif/quad.heic", "HEIF", 8, false},
                                         ReadCase{"heif/quad-alpha.heic", "HEIF", 8, true},
                                         ReadCase{"heif/quad-10-bit.heic", "HEIF", 10, false},
                                         ReadCase{"heif/quad-exif-icc.heic", "HEIF", 8, false},
                                         ReadCase{"avif/quad.avif", "AVIF", 8, false},
                                         ReadCase{"avif/quad-alpha.avif", "AVIF", 8, true},
                                         ReadCase{"avif/quad-exif-icc.avif", "AVIF", 8, false}),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "heif/quad-10-bit.heic" becomes "heif_quad_10_bit_heic".
                             std::string name = info.param.file;
                             for (char& ch : name) {
                                 // The cast matters because isalnum is undefined for negative
                                 // values, which a plain char can have.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

TEST(Heif, ExifAndColourProfileAreRead) {
    // The fixtures' profile is Ghostscript's sRGB, as in the JPEG fixture.
    const Bytes srgb = decodeFixture("jpeg/rose-with-icc.jpg").icc;
    // Without this check an empty reference would match a reader that returned no profile.
    ASSERT_EQ(srgb.size(), 2576u);
    for (const char* name : {"heif/quad-exif-icc.heic", "avif/quad-exif-icc.avif"}) {
        const Picture picture = decodeFixture(name);
        // Eight bytes are a whole TIFF header, and the check keeps the access to the first byte
        // within bounds.
        ASSERT_GE(picture.exif.size(), 8u) << name;
        // TIFF-structured as every reader gives it: no offset word, no "Exif\0\0".
        EXPECT_TRUE(picture.exif[0] == 'I' || picture.exif[0] == 'M') << name;
        const TMyExif exif = parseExif(picture.exif);
        EXPECT_EQ(exif.Make, "Lumicam") << name;
        EXPECT_EQ(exif.Model, "LC 100") << name;
        EXPECT_EQ(exif.DateTimeOriginal, "2021:06:15 10:20:30") << name;
        EXPECT_EQ(picture.icc, srgb) << name;
    }
    for (const char* name : {"heif/quad.heic", "avif/quad.avif"}) {
        const Picture picture = decodeFixture(name);
        EXPECT_TRUE(picture.exif.empty()) << name;
        EXPECT_TRUE(picture.icc.empty()) << name; // an nclx colour box is no ICC profile
    }
}

// An AVIF of quadPicture() written through libheif directly, to make what our writer
// never makes: a picture turned for display by an irot box (orientation as EXIF counts
// it) and an "Exif" item holding exactly `exifItem` (no offset word added).
Bytes libheifAvif(heif_orientation orientation, const Bytes& exifItem) {
    const Picture stored = quadPicture();
    heif_context* context = heif_context_alloc();
    heif_image* image = nullptr;
    heif_image_create(64, 48, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, 64, 48, 8);
    // The stride may be larger than 64 * 3 = 192 because libheif can pad rows, so each row is
    // found through it.
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const Rgb c = pixelAt(stored.color, x, y);
            std::uint8_t* p = plane + y * stride + 3 * x;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    }
    heif_encoder* encoder = nullptr;
    heif_context_get_encoder_for_format(context, heif_compression_AV1, &encoder);
    // High enough for the flat quadrants to stay within kTolerance after decoding.
    heif_encoder_set_lossy_quality(encoder, 90);
    heif_encoding_options* options = heif_encoding_options_alloc();
    options->image_orientation = orientation;
    heif_image_handle* handle = nullptr;
    heif_context_encode_image(context, image, encoder, options, &handle);
    // An empty block adds no item at all, which differs from adding an item of length zero.
    if (!exifItem.empty()) {
        heif_context_add_generic_metadata(context, handle, exifItem.data(),
                                          static_cast<int>(exifItem.size()), "Exif", nullptr);
    }
    Bytes out;
    // libheif hands the finished file to a C callback, which cannot capture variables. The output
    // buffer therefore travels through the user pointer given to heif_context_write.
    heif_writer writer{1, [](heif_context*, const void* data, std::size_t size, void* user) {
                           auto* bytes = static_cast<Bytes*>(user);
                           const auto* p = static_cast<const std::uint8_t*>(data);
                           bytes->insert(bytes->end(), p, p + size);
                           return heif_error{heif_error_Ok, heif_suberror_code{}, ""};
                       }};
    heif_context_write(context, &writer, &out);
    heif_image_handle_release(handle);
    heif_encoding_options_free(options);
    heif_encoder_release(encoder);
    heif_image_release(image);
    heif_context_free(context);
    return out;
}

// Four zero bytes say that the TIFF header follows at once, which is the normal form of an Exif
// item.
Bytes withOffsetWord(const Bytes& tiff) {
    Bytes item = {0, 0, 0, 0};
    item.insert(item.end(), tiff.begin(), tiff.end());
    return item;
}

TEST(Heif, ExifItemsWithEitherPrefixGiveTheTiffBlock) {
    const Bytes tiff = exifBlock(1);
    // The item under test is the prefix followed by the same TIFF block.
    struct Case {
        const char* what;
        Bytes prefix;
        bool found;
    };
    // The word can be right, wrong or absent, and the block must still be found without any of the
    // prefix. With offset 6 the six bytes of "Exif" and two zeros are skipped. With 40 zero bytes
    // in front, the header is too far away to be accepted and the picture has no EXIF.
    const std::vector<Case> cases = {
        {"offset 0", {0, 0, 0, 0}, true},
        {"offset 6 past Exif\\0\\0", {0, 0, 0, 6, 'E', 'x', 'i', 'f', 0, 0}, true},
        {"offset 0 before Exif\\0\\0", {0, 0, 0, 0, 'E', 'x', 'i', 'f', 0, 0}, true},
        {"offset beyond the item", {0xFF, 0xFF, 0xFF, 0xF0}, true},
        {"no offset word", {}, true},
        {"header far past the offset", Bytes(40, 0), false},
    };
    for (const Case& c : cases) {
        Bytes item = c.prefix;
        item.insert(item.end(), tiff.begin(), tiff.end());
        // Calls the AVIF reader directly, so a failure points to that reader and not to codec
        // selection.
        const Picture read = avifCodec.read(libheifAvif(heif_orientation_normal, item));
        EXPECT_EQ(read.exif, c.found ? tiff : Bytes{}) << c.what;
    }
}

// A picture stored lying on its side, as a camera writes it: the stored pixels with
// an irot box turning them for display and an EXIF block saying Orientation 6.
Bytes turnedAvif() {
    return libheifAvif(heif_orientation_rotate_90_cw, withOffsetWord(exifBlock(6)));
}

// Turned clockwise, the stored quadrants red, lime / blue, white show as
// blue, red / white, lime.
const std::array<Rgb, 4> kTurnedQuad = {kBlue, kRed, kWhite, kLime};

TEST(Heif, TurnedPictureIsGivenUprightWithOrientationOne) {
    const Picture picture = avifCodec.read(turnedAvif());
    // The stored picture is 64 x 48; a quarter turn swaps the sides.
    ASSERT_EQ(picture.width(), 48);
    ASSERT_EQ(picture.height(), 64);
    expectQuadrants(picture.color, kTurnedQuad, "irot");
    EXPECT_EQ(parseExif(picture.exif).Make, "Lumicam");
    // The block was written with Orientation 6. The reader has already turned the pixels, so it
    // must change the value to 1 while keeping other tags such as Make.
    EXPECT_EQ(exifOrientation(picture.exif), 1);
    EXPECT_EQ(displayOrientation(picture), 1); // nothing turns it a second time
}

TEST(Heif, ExifOrientationWithoutTransformIsNotApplied) {
    // heif-enc 1.15 copies a JPEG's stored pixels and its EXIF Orientation 6 without
    // writing an irot box. For HEIF the boxes decide, so the picture stays as stored.
    const Picture jpeg = decodeFixture("orientation/orientation-6.jpg");
    for (const char* name : {"heif/orientation-6.heic", "avif/orientation-6.avif"}) {
        const Picture picture = decodeFixture(name);
        ASSERT_EQ(picture.width(), jpeg.width()) << name;
        ASSERT_EQ(picture.height(), jpeg.height()) << name;
        // Two separate lossy codings are compared here, so an average over the picture is used
        // rather than exact pixels.
        EXPECT_LT(meanDifference(picture.color, jpeg.color), 6.0) << name;
        // The file says 6, but that must not reach later stages, which would turn pixels that are
        // meant to stay as stored.
        EXPECT_EQ(exifOrientation(picture.exif), 1) << name;
        EXPECT_EQ(displayOrientation(picture), 1) << name;
    }
}

TEST(Heif, BatchWritesTheTurnedPictureUprightOnce) {
    TempDir dir;
    const Bytes avif = turnedAvif();
    writeBytes(dir.file("turned.avif"), avif);
    // The temporary stream is closed at the end of the statement, so the design is completely
    // written before the command reads it. Its pattern "n#" with a serial number gives the first
    // output the name n0.
    std::ofstream(dir.file("design.json"))
        << R"({"layers": [{"kind": "rename", "NamePattern": "n#", "DigitSerial": true, "Step": 1}]})";
    // JPEG output adds a second lossy step after AVIF; quality 95 keeps the colours within
    // kTolerance.
    const CliRun run = runCli({"batch", dir.file("design.json"), "--format", "jpg", "--quality",
                               "95", "--to", dir.file("out"), dir.file("turned.avif")});
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture out = loadPicture(dir.file("out/n0.jpg"));
    // Turning it again would give 64 x 48, and skipping the turn would too.
    ASSERT_EQ(out.width(), 48);
    ASSERT_EQ(out.height(), 64);
    expectQuadrants(out.color, kTurnedQuad, "batch output");
    EXPECT_EQ(exifOrientation(out.exif), 1);
    EXPECT_EQ(parseExif(out.exif).Make, "Lumicam");
}

// Takes one HEIC with EXIF and a profile through four commands, to show that the format works as a
// source beyond the decoder itself.
TEST(Heif, HeicSourceGoesThroughInfoConvertRenderAndBatch) {
    TempDir dir;
    const std::string heic = fixture("heif/quad-exif-icc.heic");
    const CliRun info = runCli({"info", heic});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("\"format\":\"HEIF\""), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("\"Make\":\"Lumicam\""), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("\"DateTimeOriginal\":\"2021:06:15 10:20:30\""), std::string::npos)
        << info.out;

    // The profile in the HEIC equals the one in this JPEG, as ExifAndColourProfileAreRead checks,
    // so it serves as the reference for the outputs.
    const Bytes srgb = decodeFixture("jpeg/rose-with-icc.jpg").icc;
    ASSERT_EQ(runCli({"convert", heic, dir.file("converted.jpg")}).status, 0);
    std::ofstream(dir.file("design.json"))
        << R"({"layers": [{"kind": "rename", "NamePattern": "n#", "DigitSerial": true, "Step": 1}]})";
    ASSERT_EQ(runCli({"render", dir.file("design.json"), heic, dir.file("rendered.jpg")}).status,
              0);
    const CliRun batch = runCli(
        {"batch", dir.file("design.json"), "--format", "jpg", "--to", dir.file("out"), heic});
    ASSERT_EQ(batch.status, 0) << batch.err;
    // render writes the pixels alone, whatever the source; the others keep metadata.
    expectQuadrants(loadPicture(dir.file("rendered.jpg")).color, kQuad, "rendered.jpg");
    for (const char* name : {"converted.jpg", "out/n0.jpg"}) {
        const Picture out = loadPicture(dir.file(name));
        EXPECT_EQ(out.format, "JPEG") << name;
        expectQuadrants(out.color, kQuad, name);
        EXPECT_EQ(parseExif(out.exif).Make, "Lumicam") << name;
        EXPECT_EQ(parseExif(out.exif).DateTimeOriginal, "2021:06:15 10:20:30") << name;
        EXPECT_EQ(out.icc, srgb) << name;
    }
}

TEST(Heif, KeepingTheFormatOfAHeicFailsAsOtherReadOnlyFormatsDo) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("in"));
    // The HEIC sorts first, so its failure comes before the JPEG is handled.
    std::filesystem::copy_file(fixture("heif/quad.heic"), dir.file("in/a.heic"));
    std::filesystem::copy_file(fixture("jpeg/quadrants-baseline.jpg"), dir.file("in/b.jpg"));
    std::ofstream(dir.file("design.json"))
        << R"({"layers": [{"kind": "rename", "NamePattern": "n#", "DigitSerial": true, "Step": 1}]})";
    const CliRun run = runCli({"batch", dir.file("design.json"), "--format", "keep", "--to",
                               dir.file("out"), dir.file("in")});
    // One failed picture makes the whole run report failure, but the run goes on to the next one.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no writer for the extension \".heic\""), std::string::npos) << run.err;
    // The JPEG is n1 and not n0: the failed picture used up its number.
    EXPECT_TRUE(std::filesystem::exists(dir.file("out/n1.jpg")));
}

TEST(Heif, KeepingTheFormatOfAnAvifKeepsItsTransparency) {
    TempDir dir;
    std::ofstream(dir.file("design.json"))
        << R"({"layers": [{"kind": "rename", "NamePattern": "n#", "DigitSerial": true, "Step": 1}]})";
    // AVIF has a writer, so the same "keep" option that fails for HEIC must succeed here and carry
    // the alpha plane over.
    const CliRun run = runCli({"batch", dir.file("design.json"), "--format", "keep", "--to",
                               dir.file("out"), fixture("avif/quad-alpha.avif")});
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture out = loadPicture(dir.file("out/n0.avif"));
    EXPECT_EQ(out.format, "AVIF");
    expectQuadrants(out.color, kQuad, "kept AVIF");
    ASSERT_TRUE(out.hasAlpha());
    EXPECT_NEAR(out.alpha[12 * 64 + 16], 255, kTolerance);
    EXPECT_NEAR(out.alpha[36 * 64 + 48], 64, kTolerance);
}

// One picture to write and read back. The what text serves as the test's name, so it must consist
// of letters, digits and underscores.
struct RoundTrip {
    const char* what;
    int width;
    int height;
    bool alpha;
    bool metadata;
};

class AvifRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(AvifRoundTrip, WrittenPictureReadsBack) {
    const RoundTrip& c = GetParam();
    Picture picture = quadPicture(c.width, c.height, c.alpha);
    if (c.metadata) {
        // Orientation 1 is used because the blocks are compared byte for byte below, and a reader
        // that resets the orientation leaves this value as it is.
        picture.exif = exifBlock(1);
        picture.icc = decodeFixture("jpeg/rose-with-icc.jpg").icc;
    }
    WriteOptions options;
    options.quality = 90;
    Bytes data;
    avifCodec.write(picture, options, data);
    // Both codecs recognise files by their brands, so exactly one of them may claim the output.
    ASSERT_TRUE(avifCodec.matches(data));
    EXPECT_FALSE(heifCodec.matches(data));
    const Picture read = decodePicture(data, "x.avif");
    EXPECT_EQ(read.format, "AVIF");
    ASSERT_EQ(read.width(), c.width);
    ASSERT_EQ(read.height(), c.height);
    // A single row has no upper half: height / 2 is 0, so quadPicture fills it with the lower
    // colours, blue and white. The mean difference still covers that case.
    if (c.height >= 4) {
        expectQuadrants(read.color, kQuad, c.what);
    }
    EXPECT_LT(meanDifference(read.color, picture.color), 6.0) << c.what;
    ASSERT_EQ(read.hasAlpha(), c.alpha);
    if (c.alpha) {
        // The alpha samples are taken at the quadrant centres computed from the case's own size,
        // so they stay correct if a case with another size gains alpha.
        EXPECT_NEAR(read.alpha[static_cast<std::size_t>(c.height / 4) * c.width + c.width / 4], 255,
                    kTolerance);
        EXPECT_NEAR(
            read.alpha[static_cast<std::size_t>(3 * c.height / 4) * c.width + 3 * c.width / 4], 64,
            kTolerance);
    }
    // Metadata is not subject to lossy coding. In the cases without it, both sides are empty,
    // which also shows that the writer adds none.
    EXPECT_EQ(read.exif, picture.exif);
    EXPECT_EQ(read.icc, picture.icc);
}

INSTANTIATE_TEST_SUITE_P(Pictures, AvifRoundTrip,
                         testing::Values(RoundTrip{"opaque", 64, 48, false, false},
                                         RoundTrip{"alpha", 64, 48, true, false},
                                         RoundTrip{"odd_size", 63, 47, false, false},
                                         RoundTrip{"one_pixel_row", 40, 1, false, false},
                                         RoundTrip{"exif_and_icc", 64, 48, true, true}),
                         [](const testing::TestParamInfo<RoundTrip>& info) {
                             return std::string(info.param.what);
                         });

// Shows that the quality option reaches the encoder. A gradient is used because flat areas could
// compress to much the same size at either setting.
TEST(Avif, LowerQualityWritesFewerBytes) {
    Picture picture;
    picture.color = gradientBitmap(96, 64);
    Bytes low;
    Bytes high;
    WriteOptions options;
    options.quality = 20;
    avifCodec.write(picture, options, low);
    options.quality = 95;
    avifCodec.write(picture, options, high);
    EXPECT_LT(low.size(), high.size());
    EXPECT_LT(meanDifference(avifCodec.read(high).color, picture.color), 3.0);
}

TEST(Avif, SavedByExtensionAndHeicIsNotWritten) {
    TempDir dir;
    // The capitals check that the extension is matched without regard to case.
    savePicture(quadPicture(), dir.file("x.AVIF"), {});
    EXPECT_EQ(loadPicture(dir.file("x.AVIF")).format, "AVIF");
    // Refusal is checked three ways: the codec reports that it cannot write, a direct call throws,
    // and saving by extension throws.
    EXPECT_FALSE(heifCodec.writes());
    Bytes out;
    EXPECT_THROW(heifCodec.write(quadPicture(), {}, out), Error);
    EXPECT_THROW(savePicture(quadPicture(), dir.file("x.heic"), {}), Error);
}

// Builds a file type box: size, type, major brand, a zero version and the compatible brands.
// Brands must have four characters, padded with spaces if need be.
Bytes ftyp(const char* major, std::vector<const char*> compatible) {
    Bytes b = {0, 0, 0, 0, 'f', 't', 'y', 'p'};
    b.insert(b.end(), major, major + 4);
    b.insert(b.end(), {0, 0, 0, 0});
    for (const char* brand : compatible) {
        b.insert(b.end(), brand, brand + 4);
    }
    // Only the lowest byte of the size is filled in, so the box must stay under 256 bytes.
    // ftyp("heic", {"mif1"}) is 20 bytes long.
    b[3] = static_cast<std::uint8_t>(b.size());
    return b;
}

TEST(Heif, BrandsDecideWhichReaderTakesTheFile) {
    struct Case {
        const char* what;
        Bytes head;
        bool heif;
        bool avif;
    };
    // The box really takes 20 bytes, while a size of 12 ends right after the major brand.
    Bytes shortBox = ftyp("heic", {"mif1"});
    shortBox[3] = 12; // a box too short to hold its own brand list
    Bytes longBox = ftyp("heic", {});
    longBox[3] = 200; // claims more than the data holds: only what is there is read
    // An AVIF brand anywhere in the list decides for AVIF, since "mif1" is shared by both formats.
    // A brand from neither family, such as an MP4's, must be left alone, and data too short for a
    // brand must not be read past its end.
    const std::vector<Case> cases = {
        {"heic", ftyp("heic", {"mif1", "heic"}), true, false},
        {"heix", ftyp("heix", {}), true, false},
        {"mif1 only", ftyp("mif1", {"miaf"}), true, false},
        {"sequence", ftyp("msf1", {"hevc"}), true, false},
        {"avif", ftyp("avif", {"mif1", "miaf"}), false, true},
        {"mif1 with avif", ftyp("mif1", {"avif"}), false, true},
        {"avis", ftyp("avis", {"msf1"}), false, true},
        {"mp4 video", ftyp("isom", {"isom", "iso2", "avc1", "mp41"}), false, false},
        {"QuickTime", ftyp("qt  ", {"qt  "}), false, false},
        {"box too short", shortBox, false, false},
        {"box longer than data", longBox, true, false},
        {"no ftyp", Bytes{0, 0, 0, 16, 'm', 'o', 'o', 'v', 'h', 'e', 'i', 'c', 0, 0, 0, 0}, false,
         false},
        {"eight bytes", Bytes{0, 0, 0, 24, 'f', 't', 'y', 'p'}, false, false},
        {"empty", Bytes{}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(heifCodec.matches(c.head), c.heif) << c.what;
        EXPECT_EQ(avifCodec.matches(c.head), c.avif) << c.what;
        // Even the heads that match contain no picture, so recognition alone must not lead to an
        // empty result.
        EXPECT_THROW(heifCodec.read(c.head), Error) << c.what;
    }
}

TEST(Heif, NonPictureIsoMediaFilesAreErrors) {
    // An MP4 video named .heic, and HEIF-branded files with no image in them.
    Bytes mp4 = ftyp("isom", {"isom", "mp41"});
    // Two empty boxes of eight bytes each, as an MP4 would have after its file type box.
    const std::uint8_t moov[] = {0, 0, 0, 8, 'm', 'o', 'o', 'v', 0, 0, 0, 8, 'm', 'd', 'a', 't'};
    mp4.insert(mp4.end(), moov, moov + sizeof moov);
    EXPECT_THROW(decodePicture(mp4, "clip.heic"), Error);
    // Without a matching brand no codec takes the content, so the .heic name must not be enough to
    // decode it.
    EXPECT_EQ(codecForContent(mp4), nullptr);
    // Here the brand is right and the codec accepts the file, so the error has to come from
    // looking for a picture inside.
    for (const char* brand : {"heic", "avif", "mif1"}) {
        Bytes fake = ftyp(brand, {"mif1"});
        fake.insert(fake.end(), moov, moov + sizeof moov);
        EXPECT_THROW(decodePicture(fake, "x.heic"), Error) << brand;
        // A meta box with its version word and nothing else: the place where items are listed
        // exists, but lists none.
        const std::uint8_t emptyMeta[] = {0, 0, 0, 12, 'm', 'e', 't', 'a', 0, 0, 0, 0};
        Bytes meta = ftyp(brand, {"mif1"});
        meta.insert(meta.end(), emptyMeta, emptyMeta + sizeof emptyMeta);
        EXPECT_THROW(decodePicture(meta, "x.avif"), Error) << brand;
    }
}

TEST(Heif, TruncatedFilesAreErrors) {
    for (const char* name : {"heif/quad.heic", "heif/quad-alpha.heic", "avif/quad-exif-icc.avif",
                             "avif/quad-alpha.avif"}) {
        const Bytes whole = readBytes(fixture(name));
        // Cutting at every length would be slow. The first 64 lengths are tried one by one, as
        // they fall in the leading boxes, and after that about 80 cuts are spread over the file.
        const std::size_t step = std::max<std::size_t>(1, whole.size() / 80);
        for (std::size_t length = 0; length < whole.size(); length += length < 64 ? 1 : step) {
            // The view ends at the cut, so the decoder is given no access to the bytes beyond it
            // through its length.
            EXPECT_THROW(decodePicture(ByteView(whole.data(), length), name), Error)
                << name << " cut to " << length;
        }
    }
}

TEST(Heif, CorruptedBytesNeverCrash) {
    for (const char* name : {"heif/quad-alpha.heic", "avif/quad-alpha.avif"}) {
        const Bytes original = readBytes(fixture(name));
        std::uint32_t seed = 2024;
        // A small generator with a fixed start, so a failing round can be repeated. The unsigned
        // arithmetic wraps by definition.
        const auto next = [&] { return seed = seed * 1103515245u + 12345u; };
        for (int round = 0; round < 150; ++round) {
            Bytes data = original;
            for (int i = 0; i < 4; ++i) {
                // The mask lies between 1 and 255 and is never zero, so each step really changes
                // the byte it picks.
                data[next() % data.size()] ^= static_cast<std::uint8_t>(1 + next() % 255);
            }
            try {
                const Picture picture = decodePicture(data, name);
                // A damaged file may still decode, but then it must yield pixels; an empty picture
                // without an error is not accepted.
                EXPECT_FALSE(picture.color.empty());
            } catch (const Error&) {
            }
        }
    }
}

// Where the width of every ispe box sits (its height follows): after the box header
// and the version word. A grid picture has one for itself and one for each tile.
std::vector<std::size_t> ispeFields(const Bytes& data) {
    std::vector<std::size_t> fields;
    // The search starts at 4 because a box's type follows its four-byte size. The sixteen bytes
    // are type, version word, width and height.
    for (std::size_t at = 4; at + 16 <= data.size(); ++at) {
        if (std::memcmp(data.data() + at, "ispe", 4) == 0) {
            fields.push_back(at + 8);
        }
    }
    return fields;
}

// Boxes store numbers high byte first: 100000, or 0x000186A0, becomes 00 01 86 A0.
void putBe32(Bytes& data, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        data[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
}

TEST(Heif, HugeDeclaredSizesAreRefusedBeforeDecoding) {
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
    };
    for (const char* name : {"heif/quad.heic", "avif/quad.avif"}) {
        const Bytes original = readBytes(fixture(name));
        const std::vector<std::size_t> fields = ispeFields(original);
        // If no box were found, the patches would change nothing and the cases below would test
        // the intact file.
        ASSERT_FALSE(fields.empty()) << name;
        const auto declare = [&](std::uint32_t width, std::uint32_t height) {
            Bytes data = original;
            // Every box is changed alike, so a grid and its tile agree and the size itself must be
            // the reason for refusal.
            for (const std::size_t at : fields) {
                putBe32(data, at, width);
                putBe32(data, at + 4, height);
            }
            return data;
        };
        // 100000 squared is ten thousand million and overflows 32 bits, so the product must be
        // formed in a wider type. 70000 x 10 has few pixels but a very long side, and 0 x 48 has
        // none.
        for (const Case c : {Case{100000, 100000}, Case{60000, 60000}, Case{20000, 20000},
                             Case{70000, 10}, Case{0, 48}}) {
            EXPECT_THROW(heifCodec.read(declare(c.width, c.height)), Error)
                << name << " " << c.width << "x" << c.height;
        }
        // Within our limits, yet far more than a few hundred bytes can hold.
        try {
            // The message is checked as well, because 64 million pixels must be refused by
            // comparison with the data and not by some other error.
            decodePicture(declare(8000, 8000), name);
            ADD_FAILURE() << name << " 8000 x 8000 was read";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("more than its data can hold"), std::string::npos)
                << e.what();
        }
    }
}

TEST(Heif, GridDescriptorSizeIsReadFromTheFile) {
    using Kind = heif::Canvas::Kind;
    // For a derived picture the size comes from its grid descriptor. The other two kinds report 0
    // x 0, so callers must look at the kind first.
    struct Case {
        const char* file;
        Kind kind;
        std::uint32_t width;
        std::uint32_t height;
    };
    // heif-enc 1.15 wraps each HEVC picture in a grid of one tile, cropped by the grid;
    // AV1 pictures are coded straight.
    const Case cases[] = {
        {"heif/quad.heic", Kind::Derived, 64, 48},
        {"heif/orientation-6.heic", Kind::Derived, 32, 48},
        {"avif/quad.avif", Kind::Coded, 0, 0},
        // Its grid's extent starts one byte into the idat box and runs past it.
        {"fuzz/heif/timeout-e090ef61e8e85232f6a60c8b03081d9770e08fcf.heic", Kind::Unreadable, 0, 0},
    };
    for (const Case& c : cases) {
        const heif::Canvas canvas = heif::primaryCanvas(readBytes(fixture(c.file)));
        EXPECT_EQ(canvas.kind, c.kind) << c.file;
        EXPECT_EQ(canvas.width, c.width) << c.file;
        EXPECT_EQ(canvas.height, c.height) << c.file;
    }
    // Whatever the cut, the boxes are followed without reading past the data.
    const Bytes whole = readBytes(fixture("heif/quad-exif-icc.heic"));
    // The result does not matter here; the loop is there so that a read past a cut end shows up,
    // most plainly under a memory checker.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        (void)heif::primaryCanvas(ByteView(whole.data(), length));
    }
}

// The grid descriptor of a fixture made by heif-enc: in its idat box, after the
// version, flags, rows and columns, a 16-bit width and height.
std::size_t gridSizeAt(const Bytes& data) {
    // Finds the first idat box and skips its type and the four single-byte fields, which assumes
    // that the descriptor opens the box and uses 16-bit sizes. Zero means not found and cannot be
    // a real position, as the search begins at 4.
    for (std::size_t at = 4; at + 16 <= data.size(); ++at) {
        if (std::memcmp(data.data() + at, "idat", 4) == 0) {
            return at + 4 + 4;
        }
    }
    return 0;
}

TEST(Heif, GridLargerThanItsDeclaredSizeIsRefusedBeforeDecoding) {
    // A few hundred bytes whose grid claims far more than its ispe box says: libheif
    // spent seconds allocating and clearing such a grid.
    const Bytes original = readBytes(fixture("heif/quad.heic"));
    const std::size_t at = gridSizeAt(original);
    ASSERT_NE(at, 0u);
    struct Case {
        std::uint16_t width;
        std::uint16_t height;
        const char* message;
    };
    // Each case must fail for its own reason. 8192 x 12288 is about 100 million pixels and is
    // weighed against the data, 65535 x 65535 exceeds the limits outright, and a zero side leaves
    // no pixels.
    for (const Case& c : {Case{8192, 12288, "8192 x 12288 pixels, more than its data can hold"},
                          Case{65535, 65535, "too large"}, Case{0, 48, "no pixels"}}) {
        Bytes data = original;
        // Only the grid's size is changed, high byte first, so 8192 is stored as 20 00. The ispe
        // box keeps its modest size, so checking that box alone would let the file through.
        data[at] = static_cast<std::uint8_t>(c.width >> 8);
        data[at + 1] = static_cast<std::uint8_t>(c.width);
        data[at + 2] = static_cast<std::uint8_t>(c.height >> 8);
        data[at + 3] = static_cast<std::uint8_t>(c.height);
        try {
            decodePicture(data, "grid.heic");
            ADD_FAILURE() << c.width << " x " << c.height << " read";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The descriptor out of its box: the fuzzer's find, refused by libheif's side limit.
    EXPECT_THROW(
        decodePicture(
            readBytes(fixture("fuzz/heif/timeout-e090ef61e8e85232f6a60c8b03081d9770e08fcf.heic")),
            "grid.heic"),
        Error);
}

TEST(Heif, DerivedPictureOfNoPictureIsAnErrorNotAnAbort) {
    // libheif 1.15 asserts, and so ends the process, when a grid or identity item is
    // made from an item that is not a picture: here the grid of a heif-enc file is
    // pointed at its Exif item and at an item that does not exist.
    const Bytes original = readBytes(fixture("heif/quad-exif-icc.heic"));
    std::size_t target = 0;
    for (std::size_t at = 4; at + 10 <= original.size(); ++at) {
        // The loop goes on after a match, so the last reference found is the one patched.
        if (std::memcmp(original.data() + at, "dimg", 4) == 0) {
            target = at + 4 + 2 + 2; // after the derived item's ID and the count
        }
    }
    ASSERT_NE(target, 0u);
    // The untouched file must pass, or the refusals below would prove nothing about the changed
    // reference.
    EXPECT_TRUE(heif::derivationsResolve(original));
    for (const std::uint8_t id : {3, 99}) {
        Bytes data = original;
        // The referenced item's ID is a 16-bit number, high byte first, so clearing the first byte
        // makes the second the whole ID.
        data[target] = 0;
        data[target + 1] = id;
        // The check is tested by itself as well as through decodePicture, because it has to refuse
        // the file before libheif sees it.
        EXPECT_FALSE(heif::derivationsResolve(data)) << int(id);
        EXPECT_THROW(decodePicture(data, "x.heic"), Error) << int(id);
    }
    const Bytes found =
        readBytes(fixture("fuzz/heif/crash-024be35a276b2cef666588ca7f37818ee63e7ec7.heic"));
    EXPECT_FALSE(heif::derivationsResolve(found));
    EXPECT_THROW(decodePicture(found, "x.heic"), Error);
}

TEST(Heif, ListAndFolderTakeTheExtensions) {
    // Both name checks must accept the extensions in any mix of capitals.
    for (const char* name : {"a.heic", "b.HEIC", "c.heif", "d.avif", "e.Avif"}) {
        EXPECT_TRUE(isPictureFileName(name)) << name;
        EXPECT_TRUE(acceptedPictureName(name)) << name;
    }
    // Near misses, one character short, one too many or another format's name, show that the whole
    // extension is compared.
    for (const char* name : {"a.hei", "a.heics", "a.avi", "a.av1"}) {
        EXPECT_FALSE(isPictureFileName(name)) << name;
    }
    TempDir dir;
    // Created out of order, and containing just "x", so the folder listing must go by name alone
    // and sort the result. The video's extension keeps it out.
    for (const char* name : {"2.heic", "1.avif", "3.heif", "4.mp4"}) {
        std::ofstream(dir.file(name)) << "x";
    }
    EXPECT_EQ(
        folderPictures(dir.path().string()),
        (std::vector<std::string>{dir.file("1.avif"), dir.file("2.heic"), dir.file("3.heif")}));
}

} // namespace
