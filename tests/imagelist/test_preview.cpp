/*
 * Checks how a picture gets from a list entry to the screen: placing and scaling it in the 297 x
 * 234 view, working out its bit depth and frame delays, turning it upright, and loading it through
 * the preview model. The rules are tested as plain functions with worked numbers. The model tests
 * share a fixture whose list is filled from files. They add a file, load the preview from the
 * list's selection, then read the bitmaps or step the frames with tick(). Expected pixels and
 * sizes are written out rather than computed, so a change in rounding shows up here.
 */
#include "ListTestSupport.h"
#include "imagelist/PictureSummary.h"
#include "imagelist/PreviewModel.h"
#include "imagelist/PreviewRules.h"
#include "imagelist/Thumbnail.h"
#include "platform/ImageIO.h"
#include "platform/exif/ExifOrientation.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace lumigraf::imagelist {
namespace {

using lumigraf::test::fixture;
using lumigraf::test::pixelAt;
using lumigraf::test::TempDir;
using test::MemorySettings;

// pixelAt() results are compared with these as red, green, blue, while fill() takes its bytes as
// blue, green, red: fill(0, 0, 255) below is expected to read back as kRed.
const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kBlack{0, 0, 0};

// The smallest case that stretches is one pixel too wide: 298 x 10 is scaled to 297 across and
// about 9.97 high. That leaves 224 rows to spare, 112 above and 112 below, hence top 112 and
// bottom 234 - 112 = 122. A frame of exactly 297 x 234 still counts as fitting and stays unscaled
// at (0, 0).
TEST(Letterbox, SmallFramesAreCentredUnscaledLargeOnesFittedKeepingTheirShape) {
    struct Case {
        int width;
        int height;
        bool stretch;
        // Right and bottom are exclusive: the fitted 600 x 300 frame has bottom 191, and its last
        // painted row is 190.
        int left, top, right, bottom; // when stretched
        int x, y;                     // when not
    };
    // Odd space is halved downwards for unscaled frames: (297 - 100) / 2 is 98.5 and gives x = 98,
    // so the right margin is one pixel wider than the left.
    const Case cases[] = {
        {100, 50, false, 0, 0, 0, 0, 98, 92},    {297, 234, false, 0, 0, 0, 0, 0, 0},
        {600, 300, true, 0, 43, 297, 191, 0, 0}, // 148.5 high: 85.5 to spare rounds to 86
        {300, 600, true, 90, 0, 207, 234, 0, 0}, {298, 10, true, 0, 112, 297, 122, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const LetterboxPlacement p = letterbox(c.width, c.height, 297, 234);
        EXPECT_EQ(p.stretch, c.stretch);
        if (c.stretch) {
            EXPECT_EQ(p.left, c.left);
            EXPECT_EQ(p.top, c.top);
            EXPECT_EQ(p.right, c.right);
            EXPECT_EQ(p.bottom, c.bottom);
        } else {
            EXPECT_EQ(p.x, c.x);
            EXPECT_EQ(p.y, c.y);
        }
    }
}

// Each frame is probed just inside and just outside its edges, so an offset or size wrong by one
// pixel fails.
TEST(Letterbox, BufferIsBlackAroundTheFrame) {
    FastBitmap frame(100, 50);
    frame.fill(0, 0, 255);
    const FastBitmap view = letterboxed(frame, 297, 234);
    // Placed at (98, 92), the 100 x 50 frame covers columns 98 to 197 and rows 92 to 141. Column
    // 97 and row 142 are the nearest black ones.
    EXPECT_EQ(pixelAt(view, 98, 92), kRed);
    EXPECT_EQ(pixelAt(view, 197, 141), kRed);
    EXPECT_EQ(pixelAt(view, 97, 92), kBlack);
    EXPECT_EQ(pixelAt(view, 98, 142), kBlack);

    FastBitmap wide(600, 300);
    wide.fill(0, 255, 0);
    const FastBitmap fitted = letterboxed(wide, 297, 234);
    EXPECT_EQ(pixelAt(fitted, 0, 43), kGreen);
    EXPECT_EQ(pixelAt(fitted, 296, 190), kGreen);
    EXPECT_EQ(pixelAt(fitted, 150, 42), kBlack);
    EXPECT_EQ(pixelAt(fitted, 150, 191), kBlack);
}

// The depth depends on the file extension as well as the stored bits: 8 bits is 8 for a png but 24
// for a gif. Depths without an exact match go to a neighbour, 2 to 4, 48 to 24 and 64 to 32, while
// 12 bits in a tif gives 0, whose code is -1. Depths 1 and 4 share code 0, so the code cannot be
// turned back into a depth.
TEST(PreviewRules, BitDepthAndItsCode) {
    const std::tuple<int, const char*, int, int> cases[] = {
        {1, "bmp", 1, 0},   {4, "bmp", 4, 0},   {2, "png", 4, 0},   {8, "png", 8, 1},
        {16, "png", 16, 2}, {24, "jpg", 24, 3}, {32, "jpg", 32, 4}, {48, "tif", 24, 3},
        {64, "png", 32, 4}, {8, "gif", 24, 3},  {12, "tif", 0, -1},
    };
    for (const auto& [stored, extension, depth, code] : cases) {
        Picture picture;
        picture.bitsPerPixel = stored;
        EXPECT_EQ(bitDepthOf(picture, extension), depth) << stored << " " << extension;
        EXPECT_EQ(bitDepthCode(depth), code) << depth;
    }
}

// The tighter side sets the scale and the other is rounded to nearest: 1000 x 500 is scaled by
// 0.297, so 148.5 becomes 149. The letterbox gives the same shape only 148 rows, because it rounds
// the margins instead. 100 x 300 is narrow enough but too tall, so it is scaled by 234 / 300 to 78
// x 234.
TEST(PreviewRules, PreviewShrinksLargePicturesOnly) {
    EXPECT_EQ(shrinkToFit(1000, 500, 297, 234), (FittedSize{297, 149}));
    EXPECT_EQ(shrinkToFit(100, 50, 297, 234), (FittedSize{100, 50}));
    EXPECT_EQ(shrinkToFit(100, 300, 297, 234), (FittedSize{78, 234}));
}

// Delays are stored in hundredths of a second, so 7 becomes 70 ms. A delay of 0 and a missing
// frame control both give 100 ms, which keeps an animation from running without a pause.
TEST(PreviewRules, FrameDelays) {
    EXPECT_EQ(frameDelayMs({.present = true, .delay = 10}), 100);
    EXPECT_EQ(frameDelayMs({.present = true, .delay = 7}), 70);
    EXPECT_EQ(frameDelayMs({.present = true, .delay = 0}), 100);
    EXPECT_EQ(frameDelayMs({}), 100);
}

class PreviewModelTest : public ::testing::Test {
protected:
    // The list is built from settings and dir, so both must stay declared above it: members are
    // constructed in order of declaration, whatever the initialiser list says.
    PreviewModelTest() : list(settings, dir.path().string()) {}

    // Adding to an empty list also starts a selection. Most tests rely on this and call load()
    // straight after add(), which would otherwise return NoPicture.
    void add(const std::string& path) {
        NoProgress progress;
        list.AddFiles({path}, progress);
    }

    TempDir dir;
    MemorySettings settings;
    ImageList list;
    PreviewModel preview;
};

TEST_F(PreviewModelTest, AnimatedGifStepsThroughItsFramesAtTheirDelays) {
    add(fixture("gif/animation-3-frames-disposals-transparent-loop.gif"));
    ASSERT_EQ(preview.load(list), PreviewModel::Outcome::Loaded);
    EXPECT_TRUE(preview.visible());
    EXPECT_TRUE(preview.animated());
    EXPECT_EQ(preview.CurrentBitDepth(), 24);
    EXPECT_EQ(preview.GifFrameIndex(), 0);
    EXPECT_EQ(preview.frameDelay(), 100);
    EXPECT_EQ(pixelAt(preview.PreviewBitmap(), 3, 2), kRed);

    // tick() moves on one frame without waiting; frameDelay() then tells how long the new frame
    // stays. The third tick wraps from frame 2 to frame 0.
    preview.tick();
    EXPECT_EQ(preview.GifFrameIndex(), 1);
    EXPECT_EQ(preview.frameDelay(), 200);
    EXPECT_EQ(pixelAt(preview.PreviewBitmap(), 3, 2), kGreen);
    EXPECT_EQ(pixelAt(preview.PreviewBitmap(), 2, 2), kRed); // transparent column
    preview.tick();
    EXPECT_EQ(preview.GifFrameIndex(), 2);
    EXPECT_EQ(preview.frameDelay(), 300);
    preview.tick();
    EXPECT_EQ(preview.GifFrameIndex(), 0);
    EXPECT_EQ(pixelAt(preview.PreviewBitmap(), 3, 2), kRed);

    // 8 x 6 is smaller than the view: unscaled in its middle.
    const FastBitmap view = preview.letterboxedFrame(297, 234);
    // The 8 x 6 frame lands at ((297 - 8) / 2, (234 - 6) / 2) = (144, 114), so this is its top
    // left pixel and column 143 is already margin.
    EXPECT_EQ(pixelAt(view, 144, 114), kRed);
    EXPECT_EQ(pixelAt(view, 143, 114), kBlack);
}

TEST_F(PreviewModelTest, AnimatedWebpStepsThroughItsFramesAsAGifDoes) {
    add(fixture("webp/anim.webp"));
    ASSERT_EQ(preview.load(list), PreviewModel::Outcome::Loaded);
    EXPECT_TRUE(preview.animated());
    struct Step {
        int delay;
        Rgb colour;
    };
    // The fourth step repeats the first: after three ticks the index, delay and picture must all
    // be back at the start.
    const Step steps[] = {{200, kRed}, {300, kGreen}, {250, {0, 0, 255}}, {200, kRed}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(preview.GifFrameIndex(), i % 3) << i;
        EXPECT_EQ(preview.frameDelay(), steps[i].delay) << i;
        EXPECT_EQ(pixelAt(preview.PreviewBitmap(), 2, 2), steps[i].colour) << i;
        preview.tick();
    }
}

// A photo stored 70 x 46 with EXIF Orientation 6 is a 46 x 70 portrait: the list's
// size text and thumbnail, the preview and full screen all show it upright, as the
// batch writes it.
TEST_F(PreviewModelTest, SidewaysPhotoIsShownAsTheCameraMeantIt) {
    const std::string sideways = fixture("exif/canon-all-fields.jpg");
    const Picture stored = loadPicture(sideways);
    ASSERT_EQ(stored.width(), 70);
    ASSERT_EQ(stored.height(), 46);
    // loadPicture() leaves the pixels as stored, so the expected picture is turned here by hand.
    // At 46 x 70 it fits the view unscaled, which is why shown() and fullView() can both equal it.
    const FastBitmap upright = orientedBitmap(overBlack(stored), 6);

    const PictureSummary summary = summarisePicture(sideways);
    EXPECT_EQ(summary.width, 46);
    EXPECT_EQ(summary.height, 70);
    // The view holds a tall picture: black at the sides, the photo in the middle.
    EXPECT_EQ(pixelAt(summary.view, 2, 24), kBlack);
    EXPECT_NE(pixelAt(summary.view, 32, 24), kBlack);

    add(sideways);
    EXPECT_EQ(list.file_list_size(0), "46 x 70");
    ASSERT_EQ(preview.load(list), PreviewModel::Outcome::Loaded);
    EXPECT_EQ(preview.shown(), upright);
    EXPECT_EQ(preview.fullView(), upright);
}

// Pictures without an Orientation, and readers that turn their pictures themselves,
// are shown as stored.
TEST(Orientation, OnlyWhatTheReaderLeftIsTurned) {
    struct Case {
        const char* format;
        int exifOrientation;
        int shown;
    };
    const Case cases[] = {{"JPEG", 6, 6}, {"JPEG", 1, 1}, {"TIFF", 6, 1}, {"RAW", 8, 1}};
    const Picture withTag = loadPicture(fixture("exif/canon-all-fields.jpg"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.exifOrientation));
        Picture picture = withTag;
        picture.format = c.format;
        if (c.exifOrientation == 1) {
            // Orientation 1 is represented by a picture with no Exif at all, which must also come
            // out as 1.
            picture.exif.clear();
        }
        EXPECT_EQ(displayOrientation(picture), c.shown);
        const int width = picture.width();
        orientPicture(picture);
        // Orientations 5 to 8 swap width and height, so the 70 x 46 photo becomes 46 wide; with 1
        // to 4 the width stays.
        EXPECT_EQ(picture.width(), c.shown >= 5 ? withTag.height() : width);
    }
}

TEST_F(PreviewModelTest, SingleFrameGifDoesNotAnimate) {
    add(fixture("gif/single-frame-four-colours.gif"));
    ASSERT_EQ(preview.load(list), PreviewModel::Outcome::Loaded);
    EXPECT_FALSE(preview.animated());
    EXPECT_EQ(preview.PreviewBitmap().width(), 10);
}

TEST_F(PreviewModelTest, TransparentPngIsComposedOverBlack) {
    const std::string path = fixture("png/grey-alpha-8bit.png");
    add(path);
    ASSERT_EQ(preview.load(list), PreviewModel::Outcome::Loaded);
    const Picture picture = loadPicture(path);
    ASSERT_TRUE(picture.hasAlpha());
    // PreviewBitmap() has no alpha left: it must equal the picture already blended onto black.
    EXPECT_EQ(preview.PreviewBitmap(), overBlack(picture));
    EXPECT_EQ(preview.CurrentBitDepth(), bitDepthOf(picture, "png"));
}

// The model holds two sizes: shown() is the copy shrunk for the view, PreviewBitmap() the full
// 1000 x 500 picture. The bit depth is that of the reloaded jpg, since the test sets none on the
// picture it saves.
TEST_F(PreviewModelTest, LargePictureIsShownShrunkAndKeptWhole) {
    Picture photo;
    photo.color = lumigraf::test::gradientBitmap(1000, 500);
    savePicture(photo, dir.file("wide.jpg"), {});
    add(dir.file("wide.jpg"));
    ASSERT_EQ(preview.load(list), PreviewModel::Outcome::Loaded);
    EXPECT_EQ(preview.shown().width(), 297);
    EXPECT_EQ(preview.shown().height(), 149);
    EXPECT_EQ(preview.PreviewBitmap().width(), 1000);
    EXPECT_EQ(preview.CurrentBitDepth(), 24);
    EXPECT_EQ(preview.CurrentBitDepthCode(), 3);
}

TEST_F(PreviewModelTest, ChosenElementOfTheSelectionAndTheAnchor) {
    add(fixture("jpeg/quadrants-greyscale-dpcm.jpg"));
    add(fixture("gif/single-frame-four-colours.gif"));
    list.setSelection({0, 1});
    list.setSelectionAnchor(0);
    // The second argument is a position in the selection, not a row. Position 0 is the greyscale
    // jpeg, recognised by its depth of 8, where the gif would give 24. Loading also moves the
    // anchor, from 0 to 1 here. Position 2 lies past the end of the two-element selection and
    // gives NoPicture.
    ASSERT_EQ(preview.load(list, 0), PreviewModel::Outcome::Loaded);
    EXPECT_EQ(preview.CurrentBitDepth(), 8);
    EXPECT_EQ(preview.CurrentBitDepthCode(), 1);
    EXPECT_EQ(list.SelectionAnchor(), 1);
    EXPECT_EQ(preview.load(list, 2), PreviewModel::Outcome::NoPicture);
}

TEST_F(PreviewModelTest, FailedLoadKeepsWhatWasShown) {
    add(fixture("jpeg/quadrants-greyscale-dpcm.jpg"));
    const std::string gone = dir.file("gone.png");
    // A copy is used because the test deletes the file between adding and loading it.
    std::filesystem::copy_file(fixture("png/grey-alpha-8bit.png"), gone);
    add(gone);
    ASSERT_EQ(preview.load(list), PreviewModel::Outcome::Loaded);
    const FastBitmap before = preview.PreviewBitmap();
    list.setSelection({1});
    std::filesystem::remove(gone);
    // A file that cannot be read raises Error instead of returning an Outcome, so callers must
    // catch it. The bitmap and the bit depth still belong to the first picture afterwards.
    EXPECT_THROW(preview.load(list), Error);
    EXPECT_EQ(preview.PreviewBitmap(), before);
    EXPECT_EQ(preview.CurrentBitDepth(), 8);
}

TEST_F(PreviewModelTest, NothingIsLoadedWithoutSelectionOrExtension) {
    EXPECT_EQ(preview.load(list), PreviewModel::Outcome::NoPicture);
    EXPECT_FALSE(preview.visible());
    // The entry's own path has no extension, though the first argument ends in .gif. No file is
    // created at that path, so getting NoExtension rather than an exception shows that the
    // extension is checked before the file is read.
    ASSERT_TRUE(list.AddEntry(fixture("gif/single-frame-four-colours.gif"), "noextension",
                              dir.file("noextension")));
    list.setSelection({0});
    EXPECT_EQ(preview.load(list), PreviewModel::Outcome::NoExtension);
    EXPECT_FALSE(preview.visible());
    EXPECT_FALSE(preview.hasPicture());
}

} // namespace
} // namespace lumigraf::imagelist
