/*
 * Checks the WebP codec in both directions: pictures built in memory are written and read back,
 * files of other programs are read, and damaged or oversized input must be refused. Round trips go
 * through encode and webp().read, which bypass codec detection, whereas expectError goes through
 * decodePicture, so errors raised before the codec is chosen count as well. Animations are read
 * into indexed frames, which composeFrames turns into full images for comparison. The damage tests
 * patch fixed byte offsets in a copy of a fixture, so they depend on the chunk layout of those
 * files.
 */
#include "platform/Codec.h"
#include "platform/Error.h"
#include "platform/ImageIO.h"
#include "platform/Limits.h"
#include "platform/codecs/gif/GifAnimation.h"
#include "platform/exif/ExifOrientation.h"
#include "support/TestSupport.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace lumigraf::test {
namespace {

// Returns the registered object itself, not a copy, so its address can be compared with what
// codecForContent finds. The codec must be registered, since the lookup result is dereferenced
// here.
const Codec& webp() {
    return *codecForExtension("webp");
}

Picture readFixture(const std::string& name) {
    return webp().read(readBytes(fixture("webp/" + name)));
}

Bytes encode(const Picture& picture, const WriteOptions& options = {}) {
    Bytes out;
    webp().write(picture, options, out);
    return out;
}

WriteOptions lossless() {
    WriteOptions options;
    options.lossless = true;
    return options;
}

// Leaves the lossless flag at its default, so tests that mean lossy output rely on that default
// being off.
WriteOptions lossy(int quality) {
    WriteOptions options;
    options.quality = quality;
    return options;
}

// A plane with every value, so that a dropped or rescaled alpha shows.
std::vector<std::uint8_t> alphaRamp(int width, int height) {
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        // Wraps modulo 256: entry 36 is 252 and entry 37 is 3. As 7 is odd, 256 entries in a row
        // hold each value once; smaller planes hold distinct values but not the full set.
        alpha[i] = static_cast<std::uint8_t>(i * 7);
    }
    return alpha;
}

// A minimal little-endian TIFF block with one IFD0 entry: Orientation = value.
Bytes exifWithOrientation(int value) {
    // Multi-byte fields put the low byte first: 8 is the offset of the directory, 0x12 0x01 is tag
    // 0x0112, 3 is the type for a 16-bit number. The orientation lands at offset 18, cut to one
    // byte.
    return {'I',
            'I',
            42,
            0,
            8,
            0,
            0,
            0,
            1,
            0,
            0x12,
            0x01,
            3,
            0,
            1,
            0,
            0,
            0,
            static_cast<std::uint8_t>(value),
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0};
}

// Passes only if decoding throws Error and its message contains the fragment. The label says which
// case failed, as callers run this in loops.
void expectError(ByteView data, const std::string& fragment, const std::string& what) {
    try {
        (void)decodePicture(data, "sample.webp");
        ADD_FAILURE() << what << ": read without an error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos)
            << what << ": " << e.what();
    }
}

// Stores the low 24 bits, lowest byte first, and drops higher ones: 99999 becomes 9F 86 01. The
// caller must make sure that three bytes exist from the given offset.
void putLe24(Bytes& data, std::size_t at, std::uint32_t value) {
    data[at] = static_cast<std::uint8_t>(value);
    data[at + 1] = static_cast<std::uint8_t>(value >> 8);
    data[at + 2] = static_cast<std::uint8_t>(value >> 16);
}

// Where the file's RIFF chunk ends: ImageMagick 6 appends a second picture after an
// animation, which readers ignore.
std::size_t riffEnd(const Bytes& data) {
    // The size field at offset 4 does not count the eight bytes of tag and size before it, hence
    // the 8. The top byte is widened before the shift because, as an int, a value of 128 or more
    // would reach the sign bit. Needs at least eight bytes.
    return 8 + (data[4] | (data[5] << 8) | (data[6] << 16) | (std::size_t(data[7]) << 24));
}

TEST(WebpCodec, IsRegisteredByExtensionAndContent) {
    ASSERT_NE(codecForExtension("WEBP"), nullptr);
    EXPECT_TRUE(webp().writes());
    const Bytes data = readBytes(fixture("webp/lossy.webp"));
    EXPECT_EQ(codecForContent(data), &webp());
    // A RIFF file of another kind is not ours.
    Bytes wave = data;
    // The form type follows the RIFF tag and the size, so the file still begins like a WebP and
    // differs only here.
    std::memcpy(wave.data() + 8, "WAVE", 4);
    EXPECT_NE(codecForContent(wave), &webp());
    EXPECT_TRUE(isPictureFileName("holiday.WebP"));
}

TEST(WebpCodec, LosslessRoundTripKeepsEveryPixel) {
    struct Case {
        int width;
        int height;
        bool alpha;
    };
    for (const Case c : {Case{1, 1, false}, Case{37, 23, false}, Case{37, 23, true},
                         Case{64, 3, true}, Case{3, 64, false}}) {
        Picture picture;
        picture.color = gradientBitmap(c.width, c.height);
        if (c.alpha) {
            picture.alpha = alphaRamp(c.width, c.height);
        }
        const Picture back = webp().read(encode(picture, lossless()));
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) +
                                 (c.alpha ? " with alpha" : "");
        EXPECT_EQ(back.format, "WEBP") << name;
        EXPECT_TRUE(back.color == picture.color) << name;
        // Without alpha both planes must be empty, so an opaque picture that came back with a
        // plane full of 255 would fail.
        EXPECT_EQ(back.alpha, picture.alpha) << name;
        EXPECT_EQ(back.bitsPerPixel, c.alpha ? 32 : 24) << name;
    }
}

TEST(WebpCodec, LossyRoundTripStaysNearAndImprovesWithQuality) {
    Picture picture;
    picture.color = smoothColours(64, 48);
    struct Case {
        int quality;
        double meanLimit;
    };
    // These start values let the first round pass. After that each quality must be no less
    // accurate and strictly larger than the one before, so the cases have to stay in ascending
    // order of quality.
    double previous = 1e9;
    std::size_t previousSize = 0;
    for (const Case c : {Case{10, 12.0}, Case{50, 6.0}, Case{90, 3.0}, Case{100, 2.0}}) {
        const Bytes data = encode(picture, lossy(c.quality));
        const Picture back = webp().read(data);
        ASSERT_EQ(back.width(), 64);
        ASSERT_EQ(back.height(), 48);
        EXPECT_TRUE(back.alpha.empty()) << c.quality;
        const double mean = meanDifference(back.color, picture.color);
        EXPECT_LT(mean, c.meanLimit) << c.quality;
        EXPECT_LE(mean, previous) << c.quality;
        EXPECT_GT(data.size(), previousSize) << c.quality;
        previous = mean;
        previousSize = data.size();
    }
}

TEST(WebpCodec, LossyKeepsTheAlphaPlane) {
    Picture picture;
    picture.color = gradientBitmap(20, 10);
    picture.alpha = alphaRamp(20, 10);
    const Picture back = webp().read(encode(picture, lossy(75)));
    // Exact equality, although the colours are lossy: quality 75 must not touch the alpha values.
    EXPECT_EQ(back.alpha, picture.alpha);
    EXPECT_EQ(back.bitsPerPixel, 32);
}

TEST(WebpCodec, MetadataSurvivesARoundTrip) {
    const Bytes exif = exifWithOrientation(6);
    // Two hundred equal bytes are no real colour profile, so this survives only if the codec
    // carries the block through without interpreting it.
    const Bytes icc(200, 0x5a);
    struct Case {
        const char* name;
        bool exif;
        bool icc;
        bool alpha;
        bool lossless;
    };
    for (const Case c :
         {Case{"exif", true, false, false, false}, Case{"icc", false, true, false, true},
          Case{"both, lossy with alpha", true, true, true, false},
          Case{"both, lossless", true, true, false, true}}) {
        Picture picture;
        picture.color = gradientBitmap(9, 7);
        if (c.alpha) {
            picture.alpha = alphaRamp(9, 7);
        }
        if (c.exif) {
            picture.exif = exif;
        }
        if (c.icc) {
            picture.icc = icc;
        }
        const Picture back = webp().read(encode(picture, c.lossless ? lossless() : lossy(80)));
        // Compared in each case, also where nothing was set, so metadata that appears from nowhere
        // fails as well.
        EXPECT_EQ(back.exif, picture.exif) << c.name;
        EXPECT_EQ(back.icc, picture.icc) << c.name;
        EXPECT_EQ(back.alpha, picture.alpha) << c.name;
        EXPECT_EQ(back.width(), 9) << c.name;
    }
}

TEST(WebpCodec, ReadsFilesOfOtherWriters) {
    // ImageMagick: a lossy red-to-blue gradient from top to bottom.
    const Picture lossyFile = readFixture("lossy.webp");
    ASSERT_EQ(lossyFile.width(), 16);
    ASSERT_EQ(lossyFile.height(), 12);
    EXPECT_TRUE(lossyFile.alpha.empty());
    // The limits are loose because lossy coding shifts colours; they still catch swapped channels
    // or a picture turned upside down.
    EXPECT_GT(pixelAt(lossyFile.color, 8, 0).r, 200);
    EXPECT_LT(pixelAt(lossyFile.color, 8, 0).b, 60);
    EXPECT_GT(pixelAt(lossyFile.color, 8, 11).b, 200);
    EXPECT_LT(pixelAt(lossyFile.color, 8, 11).r, 60);

    // ImageMagick, lossless: a red square on a transparent 8 x 8 field.
    const Picture alpha = readFixture("alpha.webp");
    ASSERT_EQ(alpha.alpha.size(), 64u);
    EXPECT_EQ(alpha.alpha[0], 0);
    // Row 3, column 3 of a plane eight wide, entry 27, which is the same pixel as in the colour
    // check below.
    EXPECT_EQ(alpha.alpha[3 * 8 + 3], 255);
    EXPECT_EQ(pixelAt(alpha.color, 3, 3), (Rgb{255, 0, 0}));

    // exiftool added Orientation 6 to a 12 x 8 picture.
    const Picture turned = readFixture("orient6.webp");
    EXPECT_EQ(exifOrientation(turned.exif), 6);
    ASSERT_GE(turned.exif.size(), 8u);
    // A TIFF block opens with II or MM for its byte order. An E here would mean that the JPEG
    // prefix was still in front.
    EXPECT_TRUE(turned.exif[0] == 'I' || turned.exif[0] == 'M');
    EXPECT_EQ(displayOrientation(turned), 6);

    // ImageMagick embedded a 2576-byte sRGB profile.
    const Picture profiled = readFixture("icc.webp");
    ASSERT_EQ(profiled.icc.size(), 2576u);
    // ICC profiles carry this signature at offset 36, so the block was cut out at the right place
    // and not merely with the right length.
    EXPECT_EQ(std::memcmp(profiled.icc.data() + 36, "acsp", 4), 0);
}

TEST(WebpCodec, AnEXIFChunkWithTheJpegPrefixLosesIt) {
    Picture picture;
    picture.color = gradientBitmap(4, 4);
    const Bytes block = exifWithOrientation(3);
    // Six bytes that JPEG files put before the TIFF block. What comes back must be the block
    // alone.
    picture.exif = {'E', 'x', 'i', 'f', 0, 0};
    picture.exif.insert(picture.exif.end(), block.begin(), block.end());
    const Picture back = webp().read(encode(picture, lossless()));
    EXPECT_EQ(back.exif, block);
    EXPECT_EQ(exifOrientation(back.exif), 3);
}

TEST(WebpCodec, AnimationReadsAsFramesWithTheirDelays) {
    const Picture animation = readFixture("anim.webp");
    EXPECT_EQ(animation.format, "WEBP");
    ASSERT_EQ(animation.frameCount(), 3);
    EXPECT_EQ(animation.screenWidth, 4);
    EXPECT_EQ(animation.screenHeight, 4);
    EXPECT_EQ(animation.loopCount, 0);
    EXPECT_TRUE(animation.alpha.empty());
    EXPECT_EQ(pixelAt(animation.color, 1, 1), (Rgb{255, 0, 0}));
    // The durations the file stores: 200, 300 and 250 ms (identify -format %T agrees).
    const int delays[] = {20, 30, 25};
    const Rgb colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    const std::vector<AnimationFrame> frames = composeFrames(animation);
    ASSERT_EQ(frames.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(animation.frames[i].control.delay, delays[i]) << i;
        // Sixteen indices cover the full 4 x 4 canvas, and a transparent index of -1 means that
        // the frame has none.
        EXPECT_EQ(animation.frames[i].indices.size(), 16u) << i;
        EXPECT_EQ(animation.frames[i].control.transparentIndex, -1) << i;
        EXPECT_EQ(pixelAt(frames[i].image, 2, 3), colours[i]) << i;
    }
}

TEST(WebpCodec, TransparentAnimationFramesDoNotShowTheFrameBefore) {
    // Frame 1 all red, cleared to transparent after it (ImageMagick's -dispose
    // Background); frame 2 transparent but for one blue pixel at (1, 1).
    const Picture animation = readFixture("anim-alpha.webp");
    ASSERT_EQ(animation.frameCount(), 2);
    ASSERT_EQ(animation.alpha.size(), 16u);
    // The picture's own alpha plane describes the first frame, which is opaque.
    EXPECT_EQ(animation.alpha[0], 255);
    const IndexedFrame& second = animation.frames[1];
    ASSERT_GE(second.control.transparentIndex, 0);
    EXPECT_EQ(second.indices[0], second.control.transparentIndex);
    const std::vector<AnimationFrame> frames = composeFrames(animation);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(pixelAt(frames[0].image, 0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixelAt(frames[1].image, 1, 1), (Rgb{0, 0, 255}));
    // Shows white where nothing is drawn. Red here would mean that the first frame had not been
    // cleared.
    EXPECT_EQ(pixelAt(frames[1].image, 0, 0), (Rgb{255, 255, 255}));
}

TEST(WebpCodec, TruncatedFilesAreRefused) {
    for (const char* name : {"lossy.webp", "alpha.webp", "anim.webp", "icc.webp"}) {
        const Bytes data = readBytes(fixture(std::string("webp/") + name));
        // Eleven bytes is one short of the RIFF header, so the file cannot be recognised; from
        // twelve on it is known as WebP and reported as truncated. Twenty ends right after the
        // first chunk header. The last cut is measured from the RIFF end, because losing a byte of
        // what follows an animation would go unnoticed.
        for (const std::size_t cut : {std::size_t(0), std::size_t(11), std::size_t(12),
                                      std::size_t(20), data.size() / 2, riffEnd(data) - 1}) {
            expectError(ByteView(data.data(), cut),
                        cut == 0   ? "empty"
                        : cut < 12 ? "not a WebP"
                                   : "truncated",
                        std::string(name) + " cut at " + std::to_string(cut));
        }
    }
}

TEST(WebpCodec, DamagedFilesAreRefused) {
    const Bytes still = readBytes(fixture("webp/alpha.webp"));
    struct Case {
        const char* name;
        std::size_t at;
        const char* bytes;
    };
    // In this file the first chunk has its tag at 12, its size at 16 and its data from 20. The
    // version is the top three bits of byte 24, so 0xff turns it into 7.
    for (const Case c :
         {Case{"unknown image chunk", 12, "VP9L"}, Case{"bad lossless signature", 20, "\x11"},
          Case{"chunk longer than the file", 16, "\xff\xff\x00\x00"},
          Case{"bad lossless version", 24, "\xff"}}) {
        Bytes data = still;
        // The length ends at the first zero byte, so the oversized chunk case replaces just the
        // two low bytes of the size. That already declares at least 65535 bytes.
        std::memcpy(data.data() + c.at, c.bytes, std::strlen(c.bytes));
        expectError(data, "WebP", c.name);
    }
}

TEST(WebpCodec, HugeDeclaredSizesAreRefusedBeforeDecoding) {
    const Bytes animation = readBytes(fixture("webp/anim.webp"));
    struct Case {
        const char* name;
        std::uint32_t width;
        std::uint32_t height;
        const char* message;
    };
    // The extended header's canvas, stored as size - 1 at offsets 24 and 27.
    for (const Case c : {Case{"wider than any picture", 100000, 4, "too large"},
                         Case{"frames beyond the data", 16383, 16383, "its data"}}) {
        Bytes data = animation;
        putLe24(data, 24, c.width - 1);
        putLe24(data, 27, c.height - 1);
        expectError(data, c.message, c.name);
    }
    // A lossless header claiming 16383 x 16383 in a few bytes.
    Bytes still = readBytes(fixture("webp/alpha.webp"));
    // Width and height take 14 bits each, stored minus one, then one bit for alpha and three for
    // the version, left at 0. The result 0x1FFFBFFE is stored as FE BF FF 1F after the signature
    // byte at 20.
    const std::uint32_t bits = 16382u | (16382u << 14) | (1u << 28);
    for (int i = 0; i < 4; ++i) {
        still[21 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    expectError(still, "more than its data can hold", "huge lossless header");
}

TEST(WebpCodec, WriterRefusesPicturesBeyondTheFormat) {
    WriteOptions options;
    // One pixel beyond the largest side, tried in each direction so that neither check can go
    // missing. The other side is 1 to keep the bitmaps small.
    for (const auto& [width, height] : {std::pair{16384, 1}, std::pair{1, 16384}}) {
        Picture picture;
        picture.color = FastBitmap(width, height);
        Bytes out;
        EXPECT_THROW(webp().write(picture, options, out), Error) << width << "x" << height;
    }
    Picture edge;
    // The largest accepted width must also survive reading, which catches a limit set one too low
    // on either side.
    edge.color = FastBitmap(16383, 2);
    EXPECT_EQ(webp().read(encode(edge, lossless())).width(), 16383);
}

} // namespace
} // namespace lumigraf::test
