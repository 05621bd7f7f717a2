/*
 * Checks how the frame panel's picture collections are built: which file names qualify, how high
 * the picker is, how a thumbnail is placed, and what load keeps from a folder. The loading tests
 * write real files into a temporary folder, call load with a recording progress sink, and compare
 * the entries with the steps it reported. A file has to pass the name check first and then load as
 * a picture; a refused name and unreadable content therefore leave different step counts.
 */
#include "FrameTestFiles.h"
#include "editor/panels/FrameCollections.h"
#include "editor/panels/PictureFilter.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace lumigraf::editor::test {
namespace {

using lumigraf::test::pixelAt;
using lumigraf::test::TempDir;

// Remembers what the loading reported; presses Cancel after `cancelAfter` steps.
class RecordedProgress : public imagelist::ProgressSink {
public:
    void start(const std::string& label, int maximum) override {
        labels.push_back(label);
        maxima.push_back(maximum);
        // Steps count from zero for each list, while labels, maxima and finished add up over the
        // whole life of the object.
        steps = 0;
    }
    void step(int value) override {
        last = value;
        ++steps;
    }
    // A negative cancelAfter turns cancelling off. With 2, the answer becomes true once two steps
    // have been reported.
    bool cancelled() const override { return cancelAfter >= 0 && steps >= cancelAfter; }
    void finish() override { ++finished; }

    std::vector<std::string> labels;
    std::vector<int> maxima;
    int steps = 0;
    int last = 0;
    int finished = 0;
    int cancelAfter = -1;
};

std::vector<std::string> names(const std::vector<CollectionEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& entry : entries) {
        out.push_back(std::filesystem::path(entry.path).filename().string());
    }
    // A folder is listed in no guaranteed order, so the names are sorted before they are compared.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(FrameCollections, AcceptedTextureExtensionsAreThoseFollowedBySemicolonInTheFilter) {
    const char* accepted[] = {".bay", ".bmp", ".cr2",  ".crw", ".cur",   ".dcm",  ".dcr", ".dcx",
                              ".dib", ".dic", ".emf",  ".fax", ".g3f",   ".g3n",  ".gif", ".icb",
                              ".ico", ".j2k", ".jp2",  ".jpc", ".jpe",   ".jpeg", ".jpg", ".mrw",
                              ".nef", ".orf", ".pcx",  ".pef", ".pgm",   ".png",  ".ppm", ".psd",
                              ".pxm", ".raf", ".raw",  ".srf", ".targa", ".tga",  ".tif", ".tiff",
                              ".vda", ".vst", ".wbmp", ".wmf", ".x3f"};
    EXPECT_EQ(std::size(accepted), 45u);
    for (const char* extension : accepted) {
        EXPECT_TRUE(isTextureFile(std::string("/t/a") + extension)) << extension;
    }
    // Last in their group, with no ";" after them.
    for (const char* extension :
         {".dicom", ".iev", ".j2c", ".jif", ".pbm", ".pix", ".rle", ".sr2", ".xif"}) {
        EXPECT_FALSE(isTextureFile(std::string("/t/a") + extension)) << extension;
    }
    // The case of the name does not count; other names are not pictures.
    EXPECT_TRUE(isTextureFile("/t/WOOD.JPEG"));
    EXPECT_FALSE(isTextureFile("/t/notes.txt"));
    EXPECT_FALSE(isTextureFile("/t/frame.kvo"));
}

TEST(FrameCollections, PatternsAreKvoFilesInAnyCase) {
    EXPECT_TRUE(isPatternFile("/p/a.kvo"));
    EXPECT_TRUE(isPatternFile("/p/A.KVO"));
    EXPECT_TRUE(isPatternFile("/p/a.Kvo"));
    EXPECT_FALSE(isPatternFile("/p/a.tga"));
    EXPECT_FALSE(isPatternFile("/p/kvo"));
}

TEST(FrameCollections, PickerHeightShowsRowsOfThreeUpToFive) {
    // The heights fit count / 3 + 1 rows of 45 pixels up to 15 items: 2 items give one row, 3
    // already give two, and 15 give six, or 270. From 16 on the height stays at 225, five rows,
    // and an empty list has none.
    const struct {
        int count;
        int height;
    } cases[] = {{0, 0},    {1, 45},   {2, 45},   {3, 90},  {7, 135},
                 {14, 225}, {15, 270}, {16, 225}, {40, 225}};
    for (const auto& c : cases) {
        EXPECT_EQ(pickerHeight(c.count), c.height) << c.count;
    }
}

TEST(FrameCollections, ThumbnailPlaceKeepsTheProportions) {
    // Places are left, top, right and bottom inside a square of 40. A 30 x 10 picture gets 40 * 10
    // / 30 = 13 rows, starting at (40 - 13) / 2 = 13 and ending before 26. Small pictures are
    // enlarged, and 1000 x 1 ends up with no rows.
    const struct {
        int width, height;
        ThumbnailPlace place;
    } cases[] = {
        {100, 50, {0, 10, 40, 30}}, {50, 100, {10, 0, 30, 40}}, {40, 40, {0, 0, 40, 40}},
        {10, 10, {0, 0, 40, 40}},   {30, 10, {0, 13, 40, 26}},  {1000, 1, {0, 20, 40, 20}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(thumbnailPlace(c.width, c.height), c.place) << c.width << " x " << c.height;
    }
}

TEST(FrameCollections, AWideThumbnailIsDrawnOnLightGrey) {
    FastBitmap picture(100, 50);
    // fill takes blue, green and red in that order, whereas Rgb starts with red.
    picture.fill(0, 0, 200); // red
    const FastBitmap thumbnail = frameThumbnail(picture);
    ASSERT_EQ(thumbnail.width(), 40);
    ASSERT_EQ(thumbnail.height(), 40);
    const Rgb grey{225, 225, 225};
    const Rgb red{200, 0, 0};
    EXPECT_EQ(pixelAt(thumbnail, 0, 9), grey);
    // The picture of 100 x 50 covers rows 10 to 29; the bottom edge of 30 is exclusive, so row 30
    // is grey again.
    EXPECT_EQ(pixelAt(thumbnail, 0, 10), red);
    EXPECT_EQ(pixelAt(thumbnail, 39, 29), red);
    EXPECT_EQ(pixelAt(thumbnail, 39, 30), grey);
    EXPECT_EQ(pixelAt(thumbnail, 20, 39), grey);
}

TEST(FrameCollections, OnlyThirtyTwoBitKvoFilesBecomePatterns) {
    TempDir dir;
    const auto folder = dir.path() / "pattern";
    std::filesystem::create_directories(folder);
    writePattern((folder / "GOLD.KVO").string(), 30, 20);
    // The last argument leaves the alpha out. The file is a readable picture with the right
    // extension and is still dropped.
    writePattern((folder / "flat.kvo").string(), 30, 20, false);
    writeText((folder / "readme.txt").string(), "not a picture");
    writeText((folder / "broken.kvo").string(), "not a picture either");

    FrameCollections collections;
    RecordedProgress progress;
    collections.load(folder.string(), (dir.path() / "Texture").string(), progress);
    EXPECT_EQ(names(collections.patterns()), std::vector<std::string>{"GOLD.KVO"});
    ASSERT_TRUE(collections.patterns()[0].hasThumbnail());
    EXPECT_TRUE(collections.textures().empty()); // missing folder
    // The missing texture folder starts no progress of its own, so only the pattern label is
    // recorded.
    EXPECT_EQ(progress.labels, std::vector<std::string>{kPatternLoadingText});
    EXPECT_EQ(progress.maxima, std::vector<int>{3}); // the text file is never listed
    EXPECT_EQ(progress.finished, 1);
    // One step per file and one more for each file dropped.
    EXPECT_EQ(progress.steps, 5);
}

TEST(FrameCollections, TexturesAreThePicturesTheFilterAccepts) {
    TempDir dir;
    const auto folder = dir.path() / "Texture";
    // One call creates the texture folder and, inside it, a folder named like a picture, which
    // must be neither listed nor counted.
    std::filesystem::create_directories(folder / "sub.jpg");
    writeTexture((folder / "wood.jpeg").string(), 16, 16);
    writeTexture((folder / "stone.png").string(), 20, 10);
    // It would load: the loader goes by content when the extension does not fit.
    writeDisguised((folder / "other.pbm").string(), 8, 8);
    writeText((folder / "notes.txt").string(), "hello");
    writeText((folder / "bad.bmp").string(), "not a bitmap");

    FrameCollections collections;
    RecordedProgress progress;
    collections.load((dir.path() / "pattern").string(), folder.string(), progress);
    // other.pbm is left out by its name and bad.bmp by its content. Only the second costs an extra
    // step.
    EXPECT_EQ(names(collections.textures()), (std::vector<std::string>{"stone.png", "wood.jpeg"}));
    EXPECT_TRUE(collections.patterns().empty());
    EXPECT_EQ(progress.labels, std::vector<std::string>{kTextureLoadingText});
    EXPECT_EQ(progress.maxima, std::vector<int>{5}); // every file, no folder
    // Five files, one more for the unreadable one.
    EXPECT_EQ(progress.steps, 6);
}

TEST(FrameCollections, ListsAreReadOnce) {
    TempDir dir;
    const auto folder = dir.path() / "Texture";
    std::filesystem::create_directories(folder);
    writeTexture((folder / "a.png").string(), 4, 4);
    FrameCollections collections;
    RecordedProgress progress;
    // An empty pattern path yields no entries and no progress, as the single label below shows.
    collections.load("", folder.string(), progress);
    writeTexture((folder / "b.png").string(), 4, 4);
    collections.load("", folder.string(), progress);
    // The file added between the two calls does not appear, because the second load neither reads
    // the folder again nor reports progress.
    EXPECT_EQ(collections.textures().size(), 1u);
    EXPECT_EQ(progress.labels.size(), 1u);
}

TEST(FrameCollections, CancelLeavesTheRestWithoutThumbnails) {
    TempDir dir;
    const auto folder = dir.path() / "Texture";
    std::filesystem::create_directories(folder);
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) {
        writeTexture((folder / name).string(), 4, 4);
    }
    FrameCollections collections;
    RecordedProgress progress;
    progress.cancelAfter = 2;
    collections.load("", folder.string(), progress);
    // Cancelling stops the reading of thumbnails but removes no entry: all four stay, and the two
    // read before it are the ones counted as shown.
    ASSERT_EQ(collections.textures().size(), 4u);
    EXPECT_EQ(FrameCollections::shownCount(collections.textures()), 2);
    EXPECT_TRUE(collections.textures()[0].hasThumbnail());
    EXPECT_FALSE(collections.textures()[3].hasThumbnail());
    // A cancelled load still finishes its progress, so a sink can rely on finish to close what
    // start opened.
    EXPECT_EQ(progress.finished, 1);
}

} // namespace
} // namespace lumigraf::editor::test
