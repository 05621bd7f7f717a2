/*
 * Checks the way from a folder of files to framed thumbnails: which names count as pictures, how
 * they are sorted and labelled, how a picture is fitted into a 64 x 48 view, and how far a JPEG is
 * reduced while decoding. The tests share no variables; those that create files do so in a TempDir
 * of their own. Tests of names and folders write empty files, while decode tests save real
 * pictures and read them back through loadReducedPicture or summarisePicture. Several tests walk a
 * table of cases, so a further case needs only a new row.
 */
#include "imagelist/FolderScan.h"
#include "imagelist/PictureKinds.h"
#include "imagelist/PictureSummary.h"
#include "imagelist/TextRules.h"
#include "imagelist/Thumbnail.h"
#include "output/PictureFiles.h"
#include "platform/Error.h"
#include "platform/ImageIO.h"
#include "platform/PictureFolder.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <tuple>

namespace lumigraf::imagelist {
namespace {

using lumigraf::test::fixture;
using lumigraf::test::gradientBitmap;
using lumigraf::test::pixelAt;
using lumigraf::test::TempDir;

// JPEG is lossy, so the tests that use this compare sizes or a mean difference and no exact
// gradient pixels. A file already at the path is replaced, which the loop over ReducedCase relies
// on.
void writeJpeg(const std::string& path, int width, int height) {
    Picture picture;
    picture.color = gradientBitmap(width, height);
    WriteOptions options;
    options.quality = 90;
    savePicture(picture, path, options);
}

// --- Names ----------------------------------------------------------------------------

// The desktop list and the command line's batch list take the same names: the whole
// extension, in any case, of a format the readers know.
TEST(PictureKinds, WholeExtensionsOfEveryReadableFormat) {
    // Some refused rows are near misses: x.jp is only the start of jpg, x.jpg.bak has jpg in the
    // wrong place, and in dir.jpg/file the dot belongs to the folder.
    const std::pair<const char*, bool> cases[] = {
        {"main.c", false},       {"notes.p", false},      {"file.", false},
        {"x.jp", false},         {"x.ti", false},         {"x.txt", false},
        {"x.jpg.bak", false},    {"noextension", false},  {"x.xcf", false},
        {"a.JPG", true},         {"b.ppm", true},         {"c.dng", true},
        {"d.j2k", true},         {"e.dcx", true},         {"f.jpeg", true},
        {"g.tif", true},         {"h.Tiff", true},        {"i.kvo", true},
        {"j.pxm", true},         {"k.cur", true},         {"l.NEF", true},
        {"m.jfif", true},        {"n.wbmp", true},        {"o.raw", true},
        {"dir.jpg/file", false}, {"/photos/x.CRW", true}, {"x.webp", true},
    };
    TempDir dir;
    std::vector<std::string> expectedPaths;
    for (const auto& [name, accepted] : cases) {
        EXPECT_EQ(isPictureName(name), accepted) << name;
        EXPECT_EQ(acceptedPictureName(name), accepted) << name;
        // A name with a slash would need another folder, so it is tested as a string only.
        if (std::string_view(name).find('/') == std::string_view::npos) {
            lumigraf::test::writeBytes(dir.file(name), {});
            if (accepted) {
                expectedPaths.push_back(dir.file(name));
            }
        }
    }
    // Add Folder of the batch takes exactly these.
    std::sort(
        expectedPaths.begin(), expectedPaths.end(),
        [](const std::string& a, const std::string& b) { return lumigraf::naturalLess(a, b); });
    EXPECT_EQ(folderPictures(dir.path().string()), expectedPaths);
}

TEST(TextRules, PictureCountSaysHowManyAndHowManySelected) {
    // The total decides the wording: 0 drops the selected part altogether, 1 takes the singular,
    // and 2 with nothing selected still says so.
    const std::tuple<int, int, const char*> cases[] = {
        {41, 3, "41 pictures, 3 selected"},
        {1, 1, "1 picture, 1 selected"},
        {2, 0, "2 pictures, 0 selected"},
        {0, 0, "No pictures"},
    };
    for (const auto& [pictures, selected, text] : cases) {
        EXPECT_EQ(pictureCountText(pictures, selected), text);
    }
}

TEST(PictureKinds, TypeIsTheUpperCasedExtension) {
    EXPECT_EQ(typeOf("photo.jpeg"), "JPEG");
    EXPECT_EQ(typeOf("a.b.Png"), "PNG");
    EXPECT_EQ(typeOf("noextension"), "");
    EXPECT_EQ(fileNameOf("/a/b/c.jpg"), "c.jpg");
}

TEST(PictureKinds, AddFilesFiltersInTheirOrder) {
    const std::vector<FileFilter>& filters = addFilesFilters();
    // An assertion, because the indices below reach 16 and would run past a shorter list. The 17
    // in the next line counts something else, the patterns of the first filter.
    ASSERT_EQ(filters.size(), 17u);
    EXPECT_EQ(filters[0].patterns.size(), 17u);
    EXPECT_EQ(filters[1].caption, "TIFF Bitmap (*.tif;*.tiff)");
    EXPECT_EQ(filters[1].patterns, (std::vector<std::string>{"*.tif", "*.tiff"}));
    EXPECT_EQ(filters[14].caption, "Portable Pixmap, GrayMap, BitMap (*.pxm)");
    EXPECT_EQ(filters[15].patterns, (std::vector<std::string>{"*.webp"}));
    EXPECT_EQ(filters[16].patterns, (std::vector<std::string>{"*.heic", "*.heif", "*.avif"}));
}

TEST(TextRules, FileManagerOrder) {
    const std::vector<std::string> sorted = {
        "a.jpg",      "B.jpg",      "c.jpg",      "img1.jpg",   "img01.jpg", "IMG2.jpg",
        "img10.jpg",  "img10a.jpg", "img10b.jpg", "img100.jpg", "zebra.jpg",
        "Ölbild.jpg", // letters beyond ASCII follow by their code
    };
    // All 12 x 12 pairs are compared, so both directions are covered and i == j must give false,
    // as std::sort requires. img1 and img01 hold the same number but still need a fixed order:
    // fewer leading zeros go first.
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        for (std::size_t j = 0; j < sorted.size(); ++j) {
            EXPECT_EQ(lumigraf::naturalLess(sorted[i], sorted[j]), i < j)
                << sorted[i] << " " << sorted[j];
        }
    }
}

// The desktop's Add Folder and the command line's folder argument list one folder
// in one order, so a rename layer numbers its pictures alike.
TEST(TextRules, BothListsOrderAFolderAlike) {
    TempDir dir;
    const std::vector<std::string> order = {"img-4.jpg", "img1.jpg",  "img01.jpg", "img2.jpg",
                                            "Img5.jpg",  "img10.jpg", "IMG_3.jpg"};
    // The files are created in another order than the expected one. The hyphen sorts before digits
    // and the underscore after them, so img-4 comes first and IMG_3 last, whatever their numbers.
    for (const char* name :
         {"img1.jpg", "img01.jpg", "img2.jpg", "img10.jpg", "IMG_3.jpg", "img-4.jpg", "Img5.jpg"}) {
        lumigraf::test::writeBytes(dir.file(name), {});
    }
    EXPECT_EQ(folderFiles(dir.path().string()), order);
    std::vector<std::string> paths;
    for (const std::string& name : order) {
        paths.push_back(dir.file(name));
    }
    EXPECT_EQ(folderPictures(dir.path().string()), paths);
}

TEST(TextRules, FoldedPathsMatchWhateverTheCase) {
    EXPECT_EQ(foldCase("/Photos/ÄPFEL.JPG"), foldCase("/photos/äpfel.jpg"));
    EXPECT_NE(foldCase("/photos/a.jpg"), foldCase("/photos/b.jpg"));
}

TEST(TextRules, RowTextsAreCutAfterSixtyCharacters) {
    const std::string sixty(60, 'n');
    EXPECT_EQ(shortenForRow(sixty), sixty);
    // 61 characters become 57 and three dots, which is 60 again.
    EXPECT_EQ(shortenForRow(sixty + "x"), std::string(57, 'n') + "...");
    // Characters, not bytes: sixty umlauts are 120 bytes and stay whole.
    std::string umlauts;
    for (int i = 0; i < 60; ++i) {
        umlauts += "ü";
    }
    EXPECT_EQ(shortenForRow(umlauts), umlauts);
    // 57 umlauts of two bytes each plus three dots make 117 bytes. A cut counted in bytes could
    // split a character.
    EXPECT_EQ(shortenForRow(umlauts + "ü").size(), 57u * 2 + 3);
}

// --- Geometry -------------------------------------------------------------------------

TEST(Thumbnail, FitKeepsTheAspectRatioInEitherDirection) {
    // Each row pairs a picture with its fitted size. 200 x 149 is limited by its width: 149 * 64 /
    // 200 = 47.68 rounds to 48. For 65535 x 1 the height would round to 0 and is held at 1, so no
    // side vanishes. 32 x 24 shows that small pictures are enlarged.
    const std::pair<FittedSize, FittedSize> cases[] = {
        {{4000, 3000}, {64, 48}}, {{3000, 4000}, {36, 48}}, {{64, 48}, {64, 48}},
        {{32, 24}, {64, 48}},     {{100, 100}, {48, 48}},   {{200, 149}, {64, 48}},
        {{1000, 10}, {64, 1}},    {{65535, 1}, {64, 1}},    {{1, 65535}, {1, 48}},
    };
    for (const auto& [picture, fitted] : cases) {
        EXPECT_EQ(fitInto(picture.width, picture.height, 64, 48), fitted)
            << picture.width << "x" << picture.height;
    }
}

TEST(Thumbnail, DarkFrameAroundTheViewWithALightLineRightAndBelow) {
    FastBitmap view(64, 48);
    // fill takes its values in the reverse order of Rgb, so this is Rgb{10, 20, 30} below. Three
    // different values make swapped channels show.
    view.fill(30, 20, 10);
    const FastBitmap thumbnail = makeThumbnail(view, kLightOutline);
    // The dark frame takes columns 0 and 64 and rows 0 and 48, the light line column 65 and row
    // 49, hence 66 x 50. That leaves 63 x 47 pixels inside, one column and one row fewer than the
    // view has. The size is asserted first because the pixels read below go up to 65,49.
    ASSERT_EQ(thumbnail.width(), 66);
    ASSERT_EQ(thumbnail.height(), 50);
    const Rgb inside{10, 20, 30};
    const std::pair<std::pair<int, int>, Rgb> pixels[] = {
        {{0, 0}, kDarkOutline},    {{0, 48}, kDarkOutline},   {{64, 0}, kDarkOutline},
        {{64, 48}, kDarkOutline},  {{30, 0}, kDarkOutline},   {{30, 48}, kDarkOutline},
        {{0, 20}, kDarkOutline},   {{64, 20}, kDarkOutline},  {{65, 0}, kLightOutline},
        {{65, 49}, kLightOutline}, {{0, 49}, kLightOutline},  {{64, 49}, kLightOutline},
        {{65, 20}, kLightOutline}, {{30, 49}, kLightOutline}, {{1, 1}, inside},
        {{63, 47}, inside},
    };
    for (const auto& [at, colour] : pixels) {
        EXPECT_EQ(pixelAt(thumbnail, at.first, at.second), colour) << at.first << "," << at.second;
    }
}

TEST(Thumbnail, ViewCentresThePictureOnBlack) {
    FastBitmap white(30, 40);
    white.fill(255, 255, 255);
    // 48 / 40 = 1.2 enlarges the picture to 36 x 48. It fills the full height, and (64 - 36) / 2 =
    // 14 columns stay black on either side.
    const FastBitmap view = fitOnBlack(white, fitInto(30, 40, 64, 48), 64, 48);
    // 36 x 48 in the middle: columns 14 .. 49.
    EXPECT_EQ(pixelAt(view, 13, 24), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixelAt(view, 14, 24), (Rgb{255, 255, 255}));
    EXPECT_EQ(pixelAt(view, 49, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(pixelAt(view, 50, 47), (Rgb{0, 0, 0}));
}

TEST(Thumbnail, TransparencyShowsBlack) {
    Picture picture;
    picture.color = FastBitmap(2, 1);
    picture.color.fill(200, 200, 200);
    // One alpha value for each pixel: 0 hides the grey completely, 255 leaves it unchanged.
    picture.alpha = {0, 255};
    const FastBitmap shown = overBlack(picture);
    EXPECT_EQ(pixelAt(shown, 0, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixelAt(shown, 1, 0), (Rgb{200, 200, 200}));
}

// --- Reduced decode -------------------------------------------------------------------

struct ReducedCase {
    int width;
    int height;
    int decodedWidth;
    int decodedHeight;
};

TEST(ReducedDecode, TakesTheLargestReductionThatStillCoversTheView) {
    TempDir dir;
    // Both decoded sides must reach the fitted size, and 1/8 is the strongest reduction expected
    // even where a smaller one would still cover, as with 1200 x 1600. Decoded sides round up:
    // 1500 / 8 = 187.5 gives 188. 40 x 30 is fitted to 64 x 48 by enlarging, so it is read whole.
    const ReducedCase cases[] = {
        {2000, 1500, 250, 188}, // 1/8
        {600, 450, 75, 57},     // 1/8
        {400, 300, 100, 75},    // 1/4: 1/8 would give 50 x 38
        {128, 96, 64, 48},      // 1/2, exactly the view
        {127, 95, 64, 48},      // 1/2: the fit is 64 x 48 (47.9 rounded up)
        {100, 75, 100, 75},     // whole: 1/2 would give 50 x 38
        {1200, 1600, 150, 200}, // portrait: the fit is 36 x 48
        {500, 5000, 63, 625},   // a thin strip fits as 5 x 48
        {40, 30, 40, 30},       // smaller than the view
    };
    for (const ReducedCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::string path = dir.file("photo.jpg");
        writeJpeg(path, c.width, c.height);
        const ReducedPicture reduced = loadReducedPicture(path, 64, 48);
        EXPECT_EQ(reduced.fullWidth, c.width);
        EXPECT_EQ(reduced.fullHeight, c.height);
        EXPECT_EQ(reduced.picture.width(), c.decodedWidth);
        EXPECT_EQ(reduced.picture.height(), c.decodedHeight);
    }
}

TEST(ReducedDecode, OtherFormatsLoadWhole) {
    TempDir dir;
    Picture picture;
    picture.color = gradientBitmap(300, 200);
    savePicture(picture, dir.file("p.png"), {});
    // A JPEG of this size could be read at 1/4, as 75 x 50, and still cover its fit of 64 x 43;
    // the PNG keeps all 300 x 200 pixels.
    const ReducedPicture reduced = loadReducedPicture(dir.file("p.png"), 64, 48);
    EXPECT_EQ(reduced.picture.width(), 300);
    EXPECT_EQ(reduced.fullHeight, 200);
    EXPECT_THROW(loadReducedPicture(dir.file("missing.jpg"), 64, 48), Error);
}

// --- Summaries ------------------------------------------------------------------------

TEST(PictureSummary, ReducedDecodeGivesTheThumbnailOfAWholeDecode) {
    TempDir dir;
    const std::string path = dir.file("portrait.jpg");
    writeJpeg(path, 1200, 1600);
    const PictureSummary summary = summarisePicture(path);
    EXPECT_EQ(summary.width, 1200);
    EXPECT_EQ(summary.height, 1600);
    EXPECT_EQ(summary.exif.Width, 1200);
    EXPECT_EQ(summary.exif.Height, 1600);
    const Picture whole = loadPicture(path);
    const FastBitmap expected = fitOnBlack(whole.color, fitInto(1200, 1600, 64, 48), 64, 48);
    // Scaling down from a reduced decode does not give identical pixels, so a small mean
    // difference is allowed. The black bands at columns 13 and 50 come from no decoder and must
    // match exactly.
    EXPECT_LT(lumigraf::test::meanDifference(summary.view, expected), 2.0);
    EXPECT_EQ(pixelAt(summary.view, 13, 24), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixelAt(summary.view, 50, 24), (Rgb{0, 0, 0}));
}

TEST(PictureSummary, ExifRecordComesFromTheHeaders) {
    const PictureSummary summary = summarisePicture(fixture("exif/canon-all-fields.jpg"));
    EXPECT_EQ(summary.exif.Make, "Canon");
    EXPECT_EQ(summary.exif.DateTime, "2008-05-01 10:20:30");
    EXPECT_EQ(summary.exif.ISOSpeed, 400);
    // The record follows the picture as shown, so its Width is 46 and not the stored 70.
    EXPECT_EQ(summary.exif.Width, summary.width);
    // ImageMagick's rose, stored 70 x 46 with Orientation 6: a portrait as shown.
    EXPECT_EQ(summary.width, 46);
    EXPECT_EQ(summary.height, 70);
}

TEST(PictureSummary, ShortenedExtensionLoadsByContent) {
    TempDir dir;
    writeJpeg(dir.file("short.jpg"), 80, 60);
    // Renaming keeps the JPEG bytes under an extension that isPictureName refuses, so only the
    // content can reveal the format. The text file below is the reverse: an accepted name whose
    // content must throw.
    std::filesystem::rename(dir.file("short.jpg"), dir.file("short.jp"));
    EXPECT_EQ(summarisePicture(dir.file("short.jp")).width, 80);
    lumigraf::test::writeBytes(dir.file("text.jpg"),
                               ByteView(reinterpret_cast<const std::uint8_t*>("hello"), 5));
    EXPECT_THROW(summarisePicture(dir.file("text.jpg")), Error);
}

// --- Folders --------------------------------------------------------------------------

TEST(FolderScan, ListsFilesOnlyInNameOrder) {
    TempDir dir;
    // b9 before b10 needs number-aware sorting. The dot file is left out, and so is the folder
    // sub.jpg despite its picture name, while A.txt stays because folderFiles does not filter by
    // kind.
    for (const char* name : {"b10.jpg", "b9.jpg", "A.txt", ".hidden.jpg"}) {
        lumigraf::test::writeBytes(dir.file(name), {});
    }
    std::filesystem::create_directories(dir.file("sub.jpg"));
    EXPECT_EQ(folderFiles(dir.path().string()),
              (std::vector<std::string>{"A.txt", "b9.jpg", "b10.jpg"}));
    // A missing folder gives an empty list, whereas loading a missing picture throws.
    EXPECT_TRUE(folderFiles(dir.file("missing")).empty());
}

} // namespace
} // namespace lumigraf::imagelist
