// Marking a JPEG block by block: the blocks under the drawing are those a whole
// encode with the file's tables gives, every other block is the file's own, and the
// pixels handed out are those a whole decode gives. Files are made here by libjpeg.
#include "platform/Error.h"
#include "platform/codecs/jpeg/JpegBlockEdit.h"
#include "support/JpegTestFiles.h"
#include "support/TestSupport.h"

#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <string>
#include <vector>

using namespace lumigraf;
using namespace lumigraf::test;
using lumigraf::jpeg::JpegBlockEdit;

namespace {

// The area is clipped first, so callers may pass one that hangs over the right or bottom edge. The
// change depends on the pixel already there, since the first channel is inverted, so a second call
// over the same pixels would turn that channel back.
void drawInto(FastBitmap& bitmap, PixelRect area) {
    area = area.clippedTo(bitmap.width(), bitmap.height());
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            std::uint8_t* p = bitmap.row(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(255 - p[0]);
            // The value wraps at 256: column 70 gives 280, stored as 24. The middle channel is
            // left alone, so the drawing still depends partly on the picture beneath it.
            p[2] = static_cast<std::uint8_t>(x * 4);
        }
    }
}

bool sameBlock(const JpegBlock& a, const JpegBlock& b) {
    return a == b;
}

} // namespace

// Each layout with drawing in its middle and over its right and bottom edges, in
// pictures whose sizes are no whole number of MCUs. A grey file opened in colour is
// measured against the colour file it was opened as, which decodes to its pixels.
TEST(JpegBlockEdit, OnlyTheBlocksUnderTheDrawingChangeAndTheyAreAWholeEncodes) {
    struct Case {
        JpegFileLayout layout;
        // Above 0, the file is first written out in colour with nothing drawn, and that copy
        // becomes the baseline; 0 compares with the file itself.
        int colourQuality = 0;
    };
    // With 2 x 2 sampling an MCU is 16 x 16 pixels, so 101 x 75 takes 7 by 5 MCUs, the last column
    // and row only partly inside the picture.
    const Case cases[] = {
        {{"4:2:0", 101, 75, 2, 2}},
        {{"4:2:2", 99, 70, 2, 1}},
        {{"4:4:4", 61, 43, 1, 1}},
        {{"4:4:0", 64, 57, 1, 2}},
        {{"4:1:1", 133, 40, 4, 1}},
        {{"grey", 77, 51, 0, 0}},
        {{"grey opened in colour", 77, 51, 0, 0}, 80},
        {{"progressive 4:2:0", 101, 75, 2, 2, true}},
        {{"restart markers 4:2:2", 99, 70, 2, 1, false, 1}},
    };
    for (const auto& [layout, colourQuality] : cases) {
        const Bytes file = encodeJpeg(detailedPattern(layout.width, layout.height), layout, 80);
        // What the edits are measured against. The edit itself is opened from the file's own bytes
        // each time, also when this is replaced by the colour copy.
        Bytes source = file;
        if (colourQuality > 0) {
            const std::unique_ptr<JpegBlockEdit> colour = JpegBlockEdit::open(file, colourQuality);
            ASSERT_TRUE(colour);
            EXPECT_FALSE(colour->grey());
            colour->write(source, {}, {}, 0, 0);
            const JpegBlocks grey = readJpegBlocks(file);
            const JpegBlocks luma = readJpegBlocks(source);
            ASSERT_EQ(luma.components.size(), 3U);
            EXPECT_EQ(luma.table0, grey.table0);
            // Going from one component to three must leave the brightness coefficients as they
            // were. They are compared block by block, as equal pixels alone would not show a
            // requantisation that happened to decode alike.
            for (int by = 0; by < grey.components[0].down; ++by) {
                for (int bx = 0; bx < grey.components[0].across; ++bx) {
                    EXPECT_EQ(luma.components[0].at(bx, by), grey.components[0].at(bx, by));
                }
            }
        }
        const FastBitmap whole = decodeJpegWhole(source);
        const FastBitmap fileWhole = decodeJpegWhole(file);
        // An assertion, because the later pixel checks take this decode as the truth for both
        // files. Just the 3 bytes per pixel are compared, leaving out whatever a row may hold
        // after them.
        for (int y = 0; y < layout.height; ++y) {
            ASSERT_EQ(std::memcmp(whole.row(y), fileWhole.row(y), 3 * std::size_t(layout.width)), 0)
                << layout.name << ": row " << y << " unlike the file's";
        }
        // For 101 x 75 the first area starts at 33,26 and touches one MCU across and two down. The
        // second starts at 96,72 and is clipped from 40 x 40 to 5 x 3.
        const PixelRect areas[] = {
            {layout.width / 3, layout.height / 3 + 1, 11, 9},
            {layout.width - 5, layout.height - 3, 40, 40},
        };
        for (const PixelRect& area : areas) {
            SCOPED_TRACE(std::string(layout.name) + " area at " + std::to_string(area.x) + "," +
                         std::to_string(area.y));
            // Opened afresh for each area, so that neither the decoded share nor the blocks carry
            // anything over from the area before.
            const std::unique_ptr<JpegBlockEdit> edit = JpegBlockEdit::open(file, colourQuality);
            ASSERT_TRUE(edit);
            FastBitmap canvas(layout.width, layout.height);
            edit->decode(canvas, area);
            EXPECT_GT(edit->decodedShare(), 0.0);
            // The upper bound is what shows that decoding stayed partial: a decoder that unpacked
            // the whole picture would pass all the pixel checks below.
            EXPECT_LT(edit->decodedShare(), 0.5);

            // The MCUs handed out hold exactly what the whole decode gives.
            const int mw = edit->mcuWidth();
            const int mh = edit->mcuHeight();
            const PixelRect clipped = area.clippedTo(layout.width, layout.height);
            // The start is rounded down and the end up to MCU borders. With 16-pixel MCUs, x 33
            // and width 11 give 32 and (33 + 11 + 15) / 16 * 16 = 48, so a width of 16. Clipping
            // again is needed because the last MCU may reach past the picture.
            const PixelRect mcus =
                PixelRect{clipped.x / mw * mw, clipped.y / mh * mh,
                          (clipped.x + clipped.width + mw - 1) / mw * mw - clipped.x / mw * mw,
                          (clipped.y + clipped.height + mh - 1) / mh * mh - clipped.y / mh * mh}
                    .clippedTo(layout.width, layout.height);
            int differing = 0;
            // Rows are counted, not reported one by one, so a wrong decode gives a single message.
            // The canvas outside these MCUs is not looked at.
            for (int y = mcus.y; y < mcus.y + mcus.height; ++y) {
                differing += std::memcmp(canvas.row(y) + 3 * mcus.x, whole.row(y) + 3 * mcus.x,
                                         3 * static_cast<std::size_t>(mcus.width)) != 0;
            }
            EXPECT_EQ(differing, 0) << "rows of decoded MCUs unlike the whole decode";

            // The order matters: decoding fills the canvas, the drawing goes on top, and encoding
            // then takes the canvas pixels for the decoded MCUs. Drawing before the decode would
            // be overwritten by it.
            drawInto(canvas, area);
            edit->encodeDecoded(canvas);
            Bytes written;
            edit->write(written, {}, {}, 0, 0);

            // The expected blocks come from the same drawing on the fully decoded picture. Drawing
            // on the canvas instead would let an error in the partial decode reach both sides of
            // the comparison.
            FastBitmap drawn = whole;
            drawInto(drawn, area);
            const JpegBlocks expectedInside = readJpegBlocks(encodeJpegLike(source, drawn));
            // Read from the baseline and not from the opened file, which in the grey-to-colour
            // case has one component where the result has three.
            const JpegBlocks before = readJpegBlocks(source);
            const JpegBlocks after = readJpegBlocks(written);
            ASSERT_EQ(after.components.size(), before.components.size());
            // Holds for the progressive case too: an edited file is written in sequential form
            // whatever the input was.
            EXPECT_FALSE(after.progressive);
            EXPECT_EQ(after.table0, before.table0);
            int changedOutside = 0;
            int unlikeWholeEncode = 0;
            int inside = 0;
            for (std::size_t c = 0; c < after.components.size(); ++c) {
                const JpegBlocks::Component& out = after.components[c];
                ASSERT_EQ(out.blocks.size(), before.components[c].blocks.size());
                for (int by = 0; by < out.down; ++by) {
                    for (int bx = 0; bx < out.across; ++bx) {
                        // Finds the left edge of the block's MCU in pixels. In 4:2:0, brightness
                        // block 5 gives 5 / 2 * 16 = 32 and colour block 2 gives 2 / 1 * 16 = 32,
                        // so both belong to the same MCU.
                        const int px = bx / out.h * mw;
                        const int py = by / out.v * mh;
                        // The test is on the MCU, not the block, because all the blocks of a
                        // decoded MCU are encoded again, including those the drawing itself
                        // misses.
                        const bool touched = px < mcus.x + mcus.width && px + mw > mcus.x &&
                                             py < mcus.y + mcus.height && py + mh > mcus.y;
                        if (touched) {
                            ++inside;
                            unlikeWholeEncode +=
                                !sameBlock(out.at(bx, by), expectedInside.components[c].at(bx, by));
                        } else {
                            changedOutside +=
                                !sameBlock(out.at(bx, by), before.components[c].at(bx, by));
                        }
                    }
                }
            }
            // Without this the two zero counts below would also hold if no block had been classed
            // as touched.
            EXPECT_GT(inside, 0);
            EXPECT_EQ(changedOutside, 0);
            EXPECT_EQ(unlikeWholeEncode, 0);
        }
    }
}

TEST(JpegBlockEdit, DrawingTwiceOverTheSameBlocksKeepsTheFirstDrawing) {
    const JpegFileLayout layout{"4:2:0", 64, 48, 2, 2};
    const Bytes source = encodeJpeg(detailedPattern(64, 48), layout, 90);
    const std::unique_ptr<JpegBlockEdit> edit = JpegBlockEdit::open(source);
    ASSERT_TRUE(edit);
    FastBitmap canvas(64, 48);
    // With 16 x 16 MCUs this area, 4 to 23 each way, brings in the pixels 0 to 31 in both
    // directions.
    edit->decode(canvas, {4, 4, 20, 20});
    drawInto(canvas, {4, 4, 20, 20});
    // Kept to tell the drawn pixels from freshly decoded ones: decoding these MCUs again would put
    // the file's picture back over the drawing.
    const FastBitmap afterFirst = canvas;
    // A second layer asks for an overlapping area: only the new MCUs are decoded.
    edit->decode(canvas, {10, 10, 30, 30});
    // The second area covers 10 to 39 and so reaches MCUs up to pixel 47. The comparison is
    // limited to the 32 x 32 pixels of the first four MCUs, as the newly decoded ones are expected
    // to change.
    for (int y = 0; y < 32; ++y) {
        EXPECT_EQ(std::memcmp(canvas.row(y), afterFirst.row(y), 3 * 32), 0) << "row " << y;
    }
}

TEST(JpegBlockEdit, CarriesTheMarkersAndWritesTheOnesItIsGiven) {
    JpegExtras extras;
    const char exif[] = "Exif\0\0II*\0\x08\0\0\0\0\0";
    // Taking the array's size keeps the zero bytes inside the literal, where a string function
    // would stop at the first; the subtraction drops the closing zero. That leaves 16 bytes, 6 of
    // them the prefix.
    extras.app1.assign(exif, exif + sizeof exif - 1);
    // Not a real profile, so the test also shows that these bytes are carried without being
    // interpreted.
    extras.icc.assign(3000, 0x5A);
    extras.dpi = 300;
    const JpegFileLayout layout{"4:4:4", 32, 24, 1, 1};
    const Bytes source = encodeJpeg(detailedPattern(32, 24), layout, 75, extras);
    const std::unique_ptr<JpegBlockEdit> edit = JpegBlockEdit::open(source);
    ASSERT_TRUE(edit);
    // The getter leaves off the six-byte prefix, which is why the block goes through exifSegment
    // before it is written below.
    EXPECT_EQ(edit->exif(), Bytes(extras.app1.begin() + 6, extras.app1.end()));
    EXPECT_EQ(edit->icc(), extras.icc);
    EXPECT_DOUBLE_EQ(edit->xResolution(), 300);
    EXPECT_FALSE(edit->grey());

    Bytes written;
    // A density other than the source's 300 shows that the given value is written, not the one the
    // file came with.
    edit->write(written, jpeg::exifSegment(edit->exif()), edit->icc(), 72, 72);
    const std::unique_ptr<JpegBlockEdit> again = JpegBlockEdit::open(written);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->exif(), edit->exif());
    EXPECT_EQ(again->icc(), extras.icc);
    EXPECT_DOUBLE_EQ(again->xResolution(), 72);
    // Nothing drawn: the file's blocks unchanged.
    EXPECT_EQ(readJpegBlocks(written).components[0].blocks.size(),
              readJpegBlocks(source).components[0].blocks.size());
    const JpegBlocks a = readJpegBlocks(written);
    const JpegBlocks b = readJpegBlocks(source);
    for (std::size_t c = 0; c < a.components.size(); ++c) {
        EXPECT_EQ(a.components[c].blocks, b.components[c].blocks);
    }
}

TEST(JpegBlockEdit, BlockMeansAreThePictureAtAnEighth) {
    FastBitmap flat(48, 32);
    flat.fill(40, 120, 200); // blue, green, red
    const Bytes source = encodeJpeg(flat, {"4:2:0", 48, 32, 2, 2}, 95);
    const std::unique_ptr<JpegBlockEdit> edit = JpegBlockEdit::open(source);
    ASSERT_TRUE(edit);
    // One pixel per 8 x 8 block, so 48 x 32 becomes 6 x 4. In a flat picture each block's mean is
    // the fill colour itself.
    const FastBitmap means = edit->blockMeans();
    ASSERT_EQ(means.width(), 6);
    ASSERT_EQ(means.height(), 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            const std::uint8_t* p = means.row(y) + 3 * x;
            // The margin of 3 allows for rounding in the colour conversion and the quantisation,
            // which can shift even a flat colour a little.
            EXPECT_NEAR(p[0], 40, 3);
            EXPECT_NEAR(p[1], 120, 3);
            EXPECT_NEAR(p[2], 200, 3);
        }
    }
}

TEST(JpegBlockEdit, FilesItCannotEditAreRefused) {
    const Bytes good = encodeJpeg(detailedPattern(40, 30), {"4:2:0", 40, 30, 2, 2}, 80);
    // Truncated, damaged and no JPEG at all: errors.
    EXPECT_THROW(JpegBlockEdit::open(ByteView(good.data(), good.size() / 2)), Error);
    // Cut within the headers, whereas the half file above may already hold image data.
    EXPECT_THROW(JpegBlockEdit::open(ByteView(good.data(), 40)), Error);
    const Bytes text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
    EXPECT_THROW(JpegBlockEdit::open(text), Error);
    // CMYK: not edited, no error.
    JpegExtras cmyk;
    cmyk.cmyk = true;
    const Bytes inks = encodeJpeg(detailedPattern(40, 30), {"CMYK", 40, 30, 1, 1}, 80, cmyk);
    // Callers have to tell the two outcomes apart: null means a JPEG that is not edited block by
    // block, an exception means a file that could not be read.
    EXPECT_EQ(JpegBlockEdit::open(inks), nullptr);
}

// Every JPEG fixture, whole or cut, and what the fuzzer found, is marked or refused
// with an Error: never a crash or another exception.
TEST(JpegBlockEdit, HostileFilesAreMarkedOrRefused) {
    namespace fs = std::filesystem;
    for (const char* folder : {"jpeg", "exif", "fuzz/jpeg-blocks"}) {
        const fs::path root = fixture(folder);
        // A folder that is absent is passed over, so the test can succeed with fewer inputs.
        if (!fs::exists(root)) {
            continue;
        }
        for (const auto& entry : fs::directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.path().extension() == ".md") {
                continue;
            }
            const Bytes data = readBytes(entry.path().string());
            // Tries 16, 13, 10, 7, 4 and 1 sixteenths of the file, the whole file first. For 1000
            // bytes the second cut is at 1000 * 13 / 16 = 812.
            for (int sixteenths = 16; sixteenths > 0; sixteenths -= 3) {
                const std::size_t cut = data.size() * static_cast<std::size_t>(sixteenths) / 16;
                SCOPED_TRACE(entry.path().filename().string() + " cut at " + std::to_string(cut));
                try {
                    const auto edit = JpegBlockEdit::open(ByteView(data.data(), cut), 75);
                    if (!edit) {
                        continue;
                    }
                    FastBitmap canvas(edit->width(), edit->height());
                    // One pixel row is enough to run the decode and encode steps on a row of MCUs,
                    // while the rest of the picture goes through the copying path.
                    edit->decode(canvas, {0, 0, edit->width(), 1});
                    edit->encodeDecoded(canvas);
                    Bytes out;
                    edit->write(out, {}, {}, 0, 0);
                    EXPECT_FALSE(out.empty());
                } catch (const Error&) {
                } catch (const std::exception& e) {
                    ADD_FAILURE() << e.what();
                }
            }
        }
    }
}
