/*
 * Drives the GIF reader, the writer and the frame compositor with fixture files and small
 * generated pictures. Most tests pass bytes through the codec found by extension, then check the
 * resulting Picture: its colour plane, alpha, palettes and list of indexed frames. Writer tests
 * have no reference files; they read their own output back, so a reader fault can surface there
 * too. Composition is checked separately, because the frames in a Picture hold raw rectangles
 * while composeFrames turns them into full-screen images. The damage tests start from intact
 * fixtures and accept either a picture or an Error.
 */
#include "platform/Codec.h"
#include "platform/Error.h"
#include "platform/codecs/gif/GifAnimation.h"
#include "platform/quantize/Quantize.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>

namespace lumigraf::test {
namespace {

// Comparisons with these are exact, since GIF stores palette colours without loss. White is also
// what the canvas shows where no frame has painted.
const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kBlue{0, 0, 255};
const Rgb kYellow{255, 255, 0};
const Rgb kWhite{255, 255, 255};

// Finds the codec through the extension lookup rather than naming an object, so these tests also
// depend on "gif" being registered.
const Codec& gif() {
    const Codec* codec = codecForExtension("gif");
    EXPECT_NE(codec, nullptr);
    return *codec;
}

Bytes gifFixture(const std::string& name) {
    return readBytes(fixture("gif/" + name));
}

Picture readGif(const Bytes& data) {
    return gif().read(data);
}

// Encodes into a fresh buffer, so the returned bytes are the writer's output alone and can go
// straight to readGif.
Bytes writeGif(const Picture& picture, const WriteOptions& options = {}) {
    Bytes out;
    gif().write(picture, options, out);
    return out;
}

// Sets the colour plane and nothing else. A test that needs transparency adds the alpha plane
// itself, as AlphaPlaneWritesTransparentPixels does.
Picture pictureOf(const FastBitmap& image) {
    Picture picture;
    picture.color = image;
    return picture;
}

// An 8 x 6 animation whose frames differ in position, delay and disposal. Reading, composing,
// round-trip and damage tests share it, so replacing the file means updating the expected values
// in several tests.
Bytes animationFixture() {
    return gifFixture("animation-3-frames-disposals-transparent-loop.gif");
}

TEST(GifCodec, RecognisesBothSignatures) {
    for (const char* head : {"GIF87a", "GIF89a"}) {
        // Takes the six signature characters and leaves out the literal's terminating zero.
        const Bytes bytes(head, head + 6);
        EXPECT_TRUE(gif().matches(bytes)) << head;
    }
    // A wrong version, a signature cut to four bytes and another format's start. The short one
    // requires the length to be checked before six bytes are compared.
    for (const char* head : {"GIF88a", "GIF8", "\x89PNG\r\n"}) {
        const std::string text(head);
        EXPECT_FALSE(gif().matches(Bytes(text.begin(), text.end()))) << head;
    }
    EXPECT_EQ(gif().extensions.front(), "gif");
}

TEST(GifReader, ReadsFramesControlsAndLooping) {
    const Picture picture = readGif(animationFixture());
    EXPECT_EQ(picture.format, "GIF");
    EXPECT_EQ(picture.screenWidth, 8);
    EXPECT_EQ(picture.screenHeight, 6);
    // Zero stands for endless looping. A file that does not ask for looping gives -1, as
    // SingleFrame expects.
    EXPECT_EQ(picture.loopCount, 0);
    // The order matters because frame indices point into it: 0 is red, 1 blue, 2 green and 3
    // yellow.
    EXPECT_EQ(picture.globalPalette, (std::vector<Rgb>{kRed, kBlue, kGreen, kYellow}));
    ASSERT_EQ(picture.frames.size(), 3u);

    // One row per frame in file order. Delays are in hundredths of a second, and a transparent
    // value of -1 means the frame has no transparent index.
    struct Expected {
        int left, top, width, height, delay, disposal, transparent;
    };
    // The second frame covers columns 2 to 5 and rows 1 to 3, the third columns 4 to 6 and rows 3
    // to 4. The probes in ComposesFramesAsTheyAreShown rely on these rectangles.
    const std::array<Expected, 3> expected{
        {{0, 0, 8, 6, 10, 0, -1}, {2, 1, 4, 3, 20, 2, 0}, {4, 3, 3, 2, 30, 3, -1}}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const IndexedFrame& frame = picture.frames[i];
        const Expected& e = expected[i];
        EXPECT_EQ(frame.left, e.left) << i;
        EXPECT_EQ(frame.top, e.top) << i;
        EXPECT_EQ(frame.width, e.width) << i;
        EXPECT_EQ(frame.height, e.height) << i;
        EXPECT_EQ(frame.indices.size(), static_cast<std::size_t>(e.width * e.height)) << i;
        EXPECT_TRUE(frame.control.present) << i;
        EXPECT_EQ(frame.control.delay, e.delay) << i;
        EXPECT_EQ(frame.control.disposal, e.disposal) << i;
        EXPECT_EQ(frame.control.transparentIndex, e.transparent) << i;
        // Without a local palette the frame's own palette field is filled from the global one, so
        // callers can look up indices there in either case.
        EXPECT_FALSE(frame.localPalette) << i;
        EXPECT_FALSE(frame.interlaced) << i;
        EXPECT_EQ(frame.palette, picture.globalPalette) << i;
    }
    // The second frame's left column is the transparent index, the rest green.
    const IndexedFrame& second = picture.frames[1];
    // Indices are laid out by the frame's width of 4, not the screen's 8, so y * 4 is the left
    // column and y * 4 + 1 the one beside it. Index 0 would be red in the palette, but the frame's
    // control marks it as transparent.
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(second.indices[y * 4], 0);
        EXPECT_EQ(second.palette[second.indices[y * 4 + 1]], kGreen);
    }

    // The picture itself is the first frame, which covers the screen.
    EXPECT_FALSE(picture.hasAlpha());
    EXPECT_EQ(pixelAt(picture.color, 0, 0), kRed);
    EXPECT_EQ(pixelAt(picture.color, 7, 5), kBlue);
    // Four colours need two index bits, yet the reported depth is 4. The depths expected in these
    // tests are 1, 4 or 8.
    EXPECT_EQ(picture.bitsPerPixel, 4);
    EXPECT_EQ(picture.palette, picture.globalPalette);
}

TEST(GifAnimation, ComposesFramesAsTheyAreShown) {
    const Picture picture = readGif(animationFixture());
    const std::vector<AnimationFrame> frames = composeFrames(picture);
    ASSERT_EQ(frames.size(), 3u);
    // A composed image has the size of the screen whatever the size of its frame, while the timing
    // and disposal are carried over from the frame.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].image.width(), 8);
        EXPECT_EQ(frames[i].image.height(), 6);
        EXPECT_EQ(frames[i].control.delay, picture.frames[i].control.delay);
        EXPECT_EQ(frames[i].control.disposal, picture.frames[i].control.disposal);
    }
    // A place to look at in one composed frame, in screen coordinates rather than frame
    // coordinates.
    struct Probe {
        std::size_t frame;
        int x, y;
        Rgb colour;
    };
    // Probes sit inside and just outside each rectangle. In the last frame, (0, 0) and (7, 5) lie
    // outside the second frame's area, so white there shows that its disposal cleared the whole
    // canvas and not just the part it had drawn. The third frame's disposal 3 has no visible
    // effect, since no frame follows it.
    for (const Probe& p : std::vector<Probe>{
             {0, 0, 0, kRed},
             {0, 7, 5, kBlue},
             {1, 2, 1, kRed},   // transparent: the first frame shows through
             {1, 3, 1, kGreen}, // drawn at its position
             {1, 5, 3, kGreen},
             {1, 6, 1, kRed}, // outside the frame: accumulated
             {1, 7, 5, kBlue},
             {2, 0, 0, kWhite}, // the second frame's disposal 2 cleared the canvas
             {2, 3, 1, kWhite},
             {2, 7, 5, kWhite},
             {2, 4, 3, kYellow},
             {2, 5, 3, kBlue},
             {2, 6, 4, kBlue},
         }) {
        EXPECT_EQ(pixelAt(frames[p.frame].image, p.x, p.y), p.colour)
            << "frame " << p.frame << " at " << p.x << "," << p.y;
    }
}

TEST(GifAnimation, FirstControlCountsAsPreviousAndEmptyFramesAreSkipped) {
    Picture picture;
    picture.screenWidth = 3;
    picture.screenHeight = 1;
    // Builds a strip one pixel high filled with a single index: 0 shows red, 1 green. A width of 0
    // also gives height 0 and no indices, which makes the empty frame.
    const auto frame = [](int left, int width, std::uint8_t index, FrameControl control) {
        IndexedFrame f;
        f.left = left;
        f.width = width;
        f.height = width > 0 ? 1 : 0;
        f.indices.assign(static_cast<std::size_t>(width), index);
        f.palette = {kRed, kGreen};
        f.control = control;
        return f;
    };
    // The values are present, delay, disposal and transparent index. Disposal 2 clears the canvas
    // after the frame, 1 leaves it alone.
    const FrameControl restore{true, 5, 2, -1};
    const FrameControl keep{true, 5, 1, -1};
    // The sequence paints red at column 0 and clears it, paints green at column 1 and keeps it,
    // passes over an empty frame that asks for clearing, then paints red at column 2. If the empty
    // frame's request were obeyed, the green would be gone at the end.
    picture.frames = {frame(0, 1, 0, restore), frame(1, 1, 1, keep), frame(0, 0, 0, restore),
                      frame(2, 1, 0, {})};
    const auto frames = composeFrames(picture);
    ASSERT_EQ(frames.size(), 3u); // the frame without pixels is skipped
    EXPECT_EQ(pixelAt(frames[0].image, 0, 0), kRed);
    EXPECT_EQ(pixelAt(frames[0].image, 1, 0), kWhite);
    // The first frame asked for restore-to-background: cleared before the second.
    EXPECT_EQ(pixelAt(frames[1].image, 0, 0), kWhite);
    EXPECT_EQ(pixelAt(frames[1].image, 1, 0), kGreen);
    // The skipped frame's disposal is ignored; the second frame's keep holds.
    EXPECT_EQ(pixelAt(frames[2].image, 1, 0), kGreen);
    EXPECT_EQ(pixelAt(frames[2].image, 2, 0), kRed);
    // After the skip, composed frame 2 comes from source frame 3, the one with a default control.
    // Positions in the two lists no longer match once a frame is dropped.
    EXPECT_FALSE(frames[2].control.present);
}

TEST(GifReader, SingleFrame) {
    const Picture picture = readGif(gifFixture("single-frame-four-colours.gif"));
    ASSERT_EQ(picture.width(), 10);
    ASSERT_EQ(picture.height(), 6);
    EXPECT_EQ(picture.frames.size(), 1u);
    EXPECT_EQ(picture.frameCount(), 1);
    EXPECT_EQ(picture.loopCount, -1);
    EXPECT_FALSE(picture.hasAlpha());
    EXPECT_EQ(picture.bitsPerPixel, 4);
    // The probes lie on both sides of the boundaries between columns 4 and 5 and between rows 2
    // and 3, so a shift by one pixel changes a colour. The lower right block is not uniform: it
    // begins red and ends white.
    EXPECT_EQ(pixelAt(picture.color, 0, 0), kRed);
    EXPECT_EQ(pixelAt(picture.color, 5, 0), kGreen);
    EXPECT_EQ(pixelAt(picture.color, 9, 2), kGreen);
    EXPECT_EQ(pixelAt(picture.color, 0, 3), kBlue);
    EXPECT_EQ(pixelAt(picture.color, 4, 5), kBlue);
    EXPECT_EQ(pixelAt(picture.color, 5, 3), kRed);
    EXPECT_EQ(pixelAt(picture.color, 9, 5), kWhite);
}

TEST(GifReader, InterlacedRowsComeBackInDisplayOrder) {
    const Picture picture = readGif(gifFixture("interlaced-grey-rows.gif"));
    ASSERT_EQ(picture.frames.size(), 1u);
    EXPECT_TRUE(picture.frames[0].interlaced);
    ASSERT_EQ(picture.height(), 16);
    for (int y = 0; y < 16; ++y) {
        // Each row has a grey of its own, from 0 in row 0 to 17 * 15 = 255 in row 15. Interlaced
        // data stores row 8 straight after row 0, so without reordering row 1 would show 136
        // instead of 17.
        const auto grey = static_cast<std::uint8_t>(17 * y);
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(pixelAt(picture.color, x, y), (Rgb{grey, grey, grey})) << x << "," << y;
        }
    }
}

TEST(GifReader, LocalPalettes) {
    const Picture picture = readGif(gifFixture("local-palette-second-frame.gif"));
    ASSERT_EQ(picture.frames.size(), 2u);
    EXPECT_EQ(picture.loopCount, -1);
    EXPECT_FALSE(picture.frames[0].localPalette);
    EXPECT_TRUE(picture.frames[1].localPalette);
    EXPECT_EQ(picture.frames[1].palette.size(), 4u);
    EXPECT_EQ(picture.frames[1].palette[0], (Rgb{0x11, 0x22, 0x33}));
    // The depth follows the first frame. The second frame's local table of four colours does not
    // raise it.
    EXPECT_EQ(picture.bitsPerPixel, 1);
    EXPECT_EQ(pixelAt(picture.color, 1, 1), (Rgb{0x40, 0x50, 0x60}));
    const auto frames = composeFrames(picture);
    ASSERT_EQ(frames.size(), 2u);
    // This is entry 0 of the second frame's local palette. Looking its indices up in the global
    // palette would give a different colour here.
    EXPECT_EQ(pixelAt(frames[1].image, 3, 3), (Rgb{0x11, 0x22, 0x33}));
    EXPECT_EQ(pixelAt(frames[1].image, 2, 2), (Rgb{0xD0, 0xE0, 0xF0}));
    EXPECT_EQ(pixelAt(frames[1].image, 0, 0), (Rgb{0xA0, 0xB0, 0xC0}));
}

TEST(GifReader, AcceptsAMissingTrailer) {
    Bytes data = animationFixture();
    // Makes sure the byte removed next is the trailer and not part of the last frame's data.
    ASSERT_EQ(data.back(), ';');
    data.pop_back();
    const Picture picture = readGif(data);
    EXPECT_EQ(picture.frames.size(), 3u);
    EXPECT_EQ(picture.frames[2].control.delay, 30);
    // Padding in place of the trailer is ignored as well.
    data.insert(data.end(), 16, 0);
    EXPECT_EQ(readGif(data).frames.size(), 3u);
}

// Tries nearly every prefix of three files. Each must either read with no more frames than the
// whole file or fail with the expected message; any other exception fails the test.
TEST(GifReader, TruncatedDataIsAnErrorOrEndsAtAWholeFrame) {
    for (const char* name : {"animation-3-frames-disposals-transparent-loop.gif",
                             "interlaced-grey-rows.gif", "local-palette-second-frame.gif"}) {
        const Bytes data = gifFixture(name);
        const std::size_t full = readGif(data).frames.size();
        // The longest prefix tried lacks the last two bytes. Dropping just the trailer is legal
        // and is covered by AcceptsAMissingTrailer.
        for (std::size_t cut = 0; cut + 1 < data.size(); ++cut) {
            const Bytes part(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(cut));
            try {
                const Picture picture = readGif(part);
                // Only a cut just after a frame's data can read, with fewer frames.
                EXPECT_LE(picture.frames.size(), full) << name << " cut at " << cut;
                // No fixture may yield a picture from fewer than 30 bytes.
                EXPECT_GE(cut, 30u) << name;
            } catch (const Error& e) {
                // Three bytes are enough to tell a GIF. "GI" is rejected as another kind of file,
                // while "GIF" counts as a GIF that was cut short.
                EXPECT_STREQ(e.what(), cut < 3 ? "not a GIF file" : "truncated GIF data")
                    << name << " cut at " << cut;
            }
        }
        // A cut inside the only frame's pixel data is always an error.
        const Bytes half(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(data.size() - 6));
        // Fixtures with more frames are left out here, because losing the last frame may still
        // leave a readable picture made of the earlier ones.
        if (full == 1) {
            EXPECT_THROW(readGif(half), Error) << name;
        }
    }
    EXPECT_THROW(readGif({}), Error);
    const Bytes header{'G', 'I', 'F', '8', '9', 'a'};
    // The signature alone is valid, but the screen descriptor that must follow is absent.
    EXPECT_THROW(readGif(header), Error);
    EXPECT_THROW(readGif(Bytes(100, 0)), Error);
}

// Offsets of the fixture's screen and image descriptor fields.
constexpr std::size_t kScreenWidth = 6;
// This offset depends on the palette and extensions stored before the first image, so it holds for
// the single-frame fixture alone. patchedSingleFrame checks it before writing.
constexpr std::size_t kImageDescriptor = 33;

// GIF stores 16-bit numbers low byte first: 4000, or 0x0FA0, becomes A0 0F. Values must lie
// between 0 and 65535, as higher bits are dropped.
void put16(Bytes& data, std::size_t at, int value) {
    data[at] = static_cast<std::uint8_t>(value & 0xff);
    data[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Rewrites the size and position fields and leaves the compressed data alone. That data still
// describes 10 x 6 pixels, so any other frame size disagrees with it on purpose.
Bytes patchedSingleFrame(int screenW, int screenH, int left, int top, int width, int height) {
    Bytes data = gifFixture("single-frame-four-colours.gif");
    // 0x2c introduces an image descriptor. If the fixture changed its layout, the patches below
    // would land on unrelated bytes.
    EXPECT_EQ(data[kImageDescriptor], 0x2c);
    put16(data, kScreenWidth, screenW);
    put16(data, kScreenWidth + 2, screenH);
    put16(data, kImageDescriptor + 1, left);
    put16(data, kImageDescriptor + 3, top);
    put16(data, kImageDescriptor + 5, width);
    put16(data, kImageDescriptor + 7, height);
    return data;
}

TEST(GifReader, RefusesHugeClaimsWithoutAllocating) {
    // A 65535 x 65535 screen is past the pixel limit.
    EXPECT_THROW(readGif(patchedSingleFrame(65535, 65535, 0, 0, 10, 6)), Error);
    // A frame claiming far more pixels than its few bytes can hold.
    EXPECT_THROW(readGif(patchedSingleFrame(10, 6, 0, 0, 65535, 65535)), Error);
    // 16 million pixels is far below the claim before it, and the 10 x 6 screen is valid in both
    // cases, so the frame's size has to be weighed against the length of its data.
    EXPECT_THROW(readGif(patchedSingleFrame(10, 6, 0, 0, 4000, 4000)), Error);
}

TEST(GifReader, FramesOutsideTheScreenAreClipped) {
    struct Case {
        int left, top;
    };
    // At (5, 3) a 5 x 3 corner stays visible, at (9, 5) a single pixel, and at the last two
    // positions nothing. With 65535 the right edge is 65545, which no longer fits in 16 bits.
    for (Case c : {Case{5, 3}, Case{9, 5}, Case{100, 100}, Case{65535, 65535}}) {
        const Picture picture = readGif(patchedSingleFrame(10, 6, c.left, c.top, 10, 6));
        EXPECT_EQ(picture.width(), 10);
        EXPECT_TRUE(picture.hasAlpha()); // what the frame leaves uncovered
        // None of the positions covers the top left pixel, so it must be transparent, with white
        // as the colour beneath.
        EXPECT_EQ(picture.alpha[0], 0);
        EXPECT_EQ(pixelAt(picture.color, 0, 0), kWhite);
        if (c.left < 10 && c.top < 6) {
            // The fixture's own first pixel is red and lands exactly at the frame's offset. For
            // (5, 3) its alpha entry is 3 * 10 + 5 = 35.
            EXPECT_EQ(pixelAt(picture.color, c.left, c.top), kRed);
            EXPECT_EQ(picture.alpha[static_cast<std::size_t>(c.top * 10 + c.left)], 255);
        }
        // A frame that lies wholly off the screen still counts as shown, unlike one that has no
        // pixels at all.
        EXPECT_EQ(composeFrames(picture).size(), 1u);
    }
}

TEST(GifReader, FramesWithTooFewOrTooManyPixelsDoNotCrash) {
    // The fixture's data holds 60 pixels; these frames claim fewer or more.
    for (int width : {1, 3, 10, 11, 20}) {
        try {
            const Picture picture = readGif(patchedSingleFrame(width, 6, 0, 0, width, 6));
            EXPECT_EQ(picture.frames[0].indices.size(), static_cast<std::size_t>(width * 6));
        } catch (const Error&) {
        }
    }
}

TEST(GifReader, FrameWithoutPixelsIsKeptButNotShown) {
    // Either side being zero makes the frame empty. The picture keeps its screen size and is fully
    // transparent: all 10 * 6 = 60 alpha values are 0.
    for (auto [width, height] : {std::pair{0, 6}, std::pair{10, 0}}) {
        const Picture picture = readGif(patchedSingleFrame(10, 6, 0, 0, width, height));
        ASSERT_EQ(picture.frames.size(), 1u);
        EXPECT_TRUE(picture.frames[0].indices.empty());
        EXPECT_EQ(picture.width(), 10);
        ASSERT_TRUE(picture.hasAlpha());
        EXPECT_EQ(std::count(picture.alpha.begin(), picture.alpha.end(), 0), 60);
        EXPECT_TRUE(composeFrames(picture).empty());
    }
}

TEST(GifReader, DamagedBytesNeverCrash) {
    const Bytes original = animationFixture();
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(7);
    for (int round = 0; round < 400; ++round) {
        Bytes data = original;
        // Between one and four bytes are overwritten: one in round 0, four in round 3, then one
        // again.
        const int flips = 1 + round % 4;
        for (int i = 0; i < flips; ++i) {
            data[random() % data.size()] = static_cast<std::uint8_t>(random());
        }
        try {
            const Picture picture = readGif(data);
            // Damage that survives decoding can leave odd positions, sizes or indices, so the
            // frames are composed as well.
            composeFrames(picture);
        } catch (const Error&) {
        }
    }
}

// A picture of exactly the given colours, each used at least once.
FastBitmap allColours(int count) {
    // Red equals the column, which keeps up to 256 columns distinct; column 1 is (1, 254, 37).
    // Column 256 would repeat column 0, so count must not exceed 256.
    FastBitmap image(count, 3);
    for (int x = 0; x < count; ++x) {
        const Rgb c{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(255 - x),
                    static_cast<std::uint8_t>((x * 37) & 255)};
        for (int y = 0; y < 3; ++y) {
            setPixel(image, x, y, c);
        }
    }
    return image;
}

TEST(GifWriter, EightBitsKeepUpTo256ColoursExactly) {
    for (const FastBitmap& image :
         {blockBitmap(31, 17, {kRed, kGreen, kBlue, {1, 2, 3}, {200, 100, 50}}), allColours(256),
          allColours(1), gradientBitmap(1, 1), gradientBitmap(7, 1)}) {
        // Depths 0 and 24 must give the same lossless result as 8 when the picture fits in 256
        // colours. The picture of exactly 256 colours leaves no palette entry to spare.
        for (int bits : {0, 8, 24}) {
            WriteOptions options;
            options.bits = bits;
            const Bytes data = writeGif(pictureOf(image), options);
            ASSERT_TRUE(gif().matches(data));
            const Picture back = readGif(data);
            EXPECT_EQ(maxDifference(back.color, image), 0) << image.width() << " bits " << bits;
            EXPECT_FALSE(back.hasAlpha());
            EXPECT_EQ(back.frames.size(), 1u);
        }
    }
}

TEST(GifWriter, BitDepthSetsThePaletteSize) {
    const FastBitmap image = gradientBitmap(64, 48);
    // The table holds two to the power of the depth: 2, 16 or 256 entries. Dithering changes which
    // entries the pixels use, not how many there are.
    struct Case {
        int bits;
        std::size_t tableSize;
        int reportedBits;
    };
    for (Case c : {Case{1, 2, 1}, Case{4, 16, 4}, Case{8, 256, 8}}) {
        for (Dither dither : {Dither::None, Dither::FloydSteinberg, Dither::Stucki}) {
            WriteOptions options;
            options.bits = c.bits;
            options.dither = dither;
            const Picture back = readGif(writeGif(pictureOf(image), options));
            EXPECT_EQ(back.globalPalette.size(), c.tableSize) << c.bits;
            EXPECT_EQ(back.bitsPerPixel, c.reportedBits);
            EXPECT_EQ(back.width(), 64);
            EXPECT_EQ(back.height(), 48);
        }
    }
}

TEST(GifWriter, TransparentColourBecomesTheTransparentIndex) {
    const Rgb key{255, 0, 255};
    const FastBitmap image = blockBitmap(20, 12, {kRed, key, kBlue, kGreen});
    // At one bit the key takes one of the two entries, leaving a single colour for red, blue and
    // green together.
    for (int bits : {1, 4, 8}) {
        WriteOptions options;
        options.bits = bits;
        options.transparent = key;
        const Picture back = readGif(writeGif(pictureOf(image), options));
        const IndexedFrame& frame = back.frames.at(0);
        ASSERT_TRUE(frame.control.present);
        // The index is read from the file rather than assumed, because the writer may place the
        // key anywhere in the palette.
        const int transparent = frame.control.transparentIndex;
        ASSERT_GE(transparent, 0);
        EXPECT_EQ(frame.palette.at(static_cast<std::size_t>(transparent)), key);
        ASSERT_TRUE(back.hasAlpha());
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 20; ++x) {
                const bool keyed = pixelAt(image, x, y) == key;
                const std::size_t i = static_cast<std::size_t>(y * 20 + x);
                // The comparison works both ways: keyed pixels must use the transparent index, and
                // other pixels must not, however few entries are left for them.
                EXPECT_EQ(frame.indices[i] == transparent, keyed) << x << "," << y;
                EXPECT_EQ(back.alpha[i], keyed ? 0 : 255);
                // Exact colours are expected only at eight bits, where the four colours fit beside
                // each other.
                if (!keyed && bits == 8) {
                    EXPECT_EQ(pixelAt(back.color, x, y), pixelAt(image, x, y));
                }
            }
        }
    }
}

TEST(GifWriter, AlphaPlaneWritesTransparentPixels) {
    Picture picture = pictureOf(blockBitmap(8, 8, {kRed, kGreen}));
    picture.alpha.assign(64, 255);
    picture.alpha[0] = 0;
    // GIF has no partial transparency, so alpha is split at the middle: 127 comes back as 0 and
    // 128 as 255.
    picture.alpha[9] = 127;
    picture.alpha[10] = 128;
    const Picture back = readGif(writeGif(picture));
    ASSERT_TRUE(back.hasAlpha());
    EXPECT_EQ(back.alpha[0], 0);
    EXPECT_EQ(back.alpha[9], 0);
    EXPECT_EQ(back.alpha[10], 255);
    // The two are pixels 0 and 9; no other pixel may have become transparent.
    EXPECT_EQ(std::count(back.alpha.begin(), back.alpha.end(), 0), 2);
}

TEST(GifWriter, AnimationRoundTripKeepsFramesTimingAndLooping) {
    const Picture source = readGif(animationFixture());
    for (PaletteMethod method : {PaletteMethod::Adapt, PaletteMethod::Optimize}) {
        WriteOptions options;
        options.gifPalette = method;
        const Picture back = readGif(writeGif(source, options));
        EXPECT_EQ(back.loopCount, 0);
        EXPECT_EQ(back.screenWidth, 8);
        EXPECT_EQ(back.screenHeight, 6);
        ASSERT_EQ(back.frames.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            const IndexedFrame& frame = back.frames[i];
            EXPECT_TRUE(frame.localPalette);
            // The writer stores composed, full-screen frames, so the second one returns as 8 x 6
            // although its source was 4 x 3. They are opaque, which is why no transparent index
            // remains.
            EXPECT_EQ(frame.width, 8);
            EXPECT_EQ(frame.height, 6);
            EXPECT_EQ(frame.control.delay, source.frames[i].control.delay);
            EXPECT_EQ(frame.control.disposal, source.frames[i].control.disposal);
            EXPECT_EQ(frame.control.transparentIndex, -1);
        }
        // Few colours, so every composed frame comes back exactly.
        const auto expected = composeFrames(source);
        const auto actual = composeFrames(back);
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(maxDifference(actual[i].image, expected[i].image), 0) << i;
        }
    }
}

TEST(GifWriter, FrameWithoutControlGetsDelayOne) {
    // This frame sits between two without a control, so the test can tell kept values from
    // filled-in ones.
    const FrameControl timed{true, 40, 1, -1};
    const std::vector<AnimationFrame> frames{
        {blockBitmap(5, 4, {kRed, kBlue}), FrameControl{}},
        {blockBitmap(5, 4, {kGreen, kWhite}), timed},
        {gradientBitmap(5, 4), FrameControl{}},
    };
    for (PaletteMethod method :
         {PaletteMethod::Adapt, PaletteMethod::Optimize, PaletteMethod::Jitter}) {
        Bytes out;
        // Calls the encoder directly. It takes no loop count, and the file it makes loops forever.
        encodeAnimatedGif(frames, 5, 4, method, out);
        const Picture back = readGif(out);
        ASSERT_EQ(back.frames.size(), 3u);
        EXPECT_EQ(back.loopCount, 0);
        for (std::size_t i : {0u, 2u}) {
            EXPECT_TRUE(back.frames[i].control.present);
            EXPECT_EQ(back.frames[i].control.delay, 1);
            EXPECT_EQ(back.frames[i].control.disposal, 0);
        }
        EXPECT_EQ(back.frames[1].control.delay, 40);
        EXPECT_EQ(back.frames[1].control.disposal, 1);
        // This frame has 5 * 4 = 20 pixels and so at most 20 colours. The further entries expected
        // below must come from the palette method.
        const std::vector<Rgb>& palette = back.frames[2].palette;
        // Optimize has to include the system colours, at whatever position.
        if (method == PaletteMethod::Optimize) {
            const auto& system = quantize::systemPalette();
            for (Rgb c : system) {
                EXPECT_NE(std::find(palette.begin(), palette.end(), c), palette.end());
            }
        }
        // Jitter is stricter: the web palette comes first and in order, in a full table of 256.
        if (method == PaletteMethod::Jitter) {
            ASSERT_EQ(palette.size(), 256u);
            EXPECT_TRUE(std::equal(quantize::webPalette().begin(), quantize::webPalette().end(),
                                   palette.begin()));
        }
    }
}

TEST(GifWriter, RefusesFramesThatDoNotFit) {
    // The buffer starts with known bytes so that output written before a failure would show.
    Bytes out{1, 2, 3};
    EXPECT_THROW(encodeAnimatedGif({}, 4, 4, PaletteMethod::Adapt, out), Error);
    // Five columns do not fit a screen four wide.
    const std::vector<AnimationFrame> big{{FastBitmap(5, 4), {}}};
    EXPECT_THROW(encodeAnimatedGif(big, 4, 4, PaletteMethod::Adapt, out), Error);
    EXPECT_EQ(out, (Bytes{1, 2, 3})); // a failed write leaves the output alone
    EXPECT_THROW(writeGif(Picture{}), Error);
}

// An independent program checks the written file, which round trips through our own reader cannot
// do.
TEST(GifWriter, GifsicleReadsOurAnimation) {
    if (!haveTool("gifsicle")) {
        GTEST_SKIP() << "gifsicle is not installed";
    }
    TempDir dir;
    const std::string path = dir.file("animated.gif");
    writeBytes(path, writeGif(readGif(animationFixture())));
    // The deleter is pclose, so the pipe is closed even when an assertion leaves the test early.
    // Error output is merged in, so it shows up in the failure message.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(
        ::popen(("gifsicle --info '" + path + "' 2>&1").c_str(), "r"), ::pclose);
    ASSERT_TRUE(pipe);
    std::string info;
    std::array<char, 256> buffer{};
    // fgets returns at most 255 characters at a time; appending the pieces joins longer lines
    // again.
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get())) {
        info += buffer.data();
    }
    EXPECT_NE(info.find("3 images"), std::string::npos) << info;
    EXPECT_NE(info.find("loop forever"), std::string::npos) << info;
    // The third frame's delay of 30 hundredths of a second.
    EXPECT_NE(info.find("delay 0.30s"), std::string::npos) << info;
}

} // namespace
} // namespace lumigraf::test
