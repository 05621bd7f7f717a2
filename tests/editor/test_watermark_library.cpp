/*
 * Runs the watermark picture library on real files in temporary folders, and checks the strip's
 * geometry, the name filter, the category folders and the blending of the selection mark with
 * worked numbers. A typical library test writes pictures into a category folder, builds a
 * WatermarkLibrary on the program folder and lists the files with activate or chooseCategory.
 * Listing and drawing are separate steps: finishDrawing drops the entries that cannot be shown, so
 * counts and indexes are settled after it. Pressing moves the selection, which choose,
 * deleteSelected and addPicture then work with or change.
 */
#include "LibraryTestFiles.h"
#include "editor/library/LibraryCategories.h"
#include "editor/library/LibraryFilter.h"
#include "editor/library/SelectionMark.h"
#include "editor/library/StripGeometry.h"
#include "editor/library/StripThumbnail.h"
#include "editor/library/WatermarkLibrary.h"
#include "platform/Error.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace lumigraf::editor::test {
namespace {

namespace fs = std::filesystem;
namespace geo = StripGeometry;
using lumigraf::test::pixelAt;
using lumigraf::test::TempDir;

// Rgb takes red, green, blue, while FastBitmap::fill takes blue first, as the selection mark tests
// show.
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

std::string fileName(const std::string& path) {
    return fs::path(path).filename().string();
}

// Sorting frees the comparison from the order in which the library lists the files.
std::vector<std::string> sortedNames(const std::vector<std::string>& paths) {
    std::vector<std::string> names;
    for (const auto& path : paths) {
        names.push_back(fileName(path));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A program folder with Example/<category>/ made for the named categories.
class LibraryFolder {
public:
    std::string program() const { return m_dir.path().string(); }
    // Works out the path without creating anything, so a test can ask whether the library made the
    // folder. The result ends in a slash, and callers append file names directly.
    std::string category(int index) const { return categoryFolder(program(), index); }
    std::string make(int index) const {
        // Creates Example as well when it is missing, and does no harm if the folder is already
        // there.
        fs::create_directories(category(index));
        return category(index);
    }

private:
    // The tests declare their LibraryFolder before the library, so this directory object is
    // destroyed after the library that works in it.
    TempDir m_dir;
};

// --- Geometry --------------------------------------------------------------------------

TEST(StripGeometry, BoxesAndWidths) {
    // A cell is 73 pixels wide, 66 for the box and 7 between boxes, after a margin of 9: index 2
    // starts at 9 + 2 * 73 = 155. stripWidth takes a count rather than an index, and gives 73 *
    // count + 18, so an empty strip is still 18 wide.
    struct Row {
        int index, boxLeft, stripWidth;
    };
    for (const Row row : {Row{0, 9, 18}, Row{1, 82, 91}, Row{2, 155, 164}, Row{10, 739, 748}}) {
        EXPECT_EQ(geo::boxLeft(row.index), row.boxLeft) << row.index;
        EXPECT_EQ(geo::stripWidth(row.index), row.stripWidth) << row.index;
    }
    EXPECT_EQ(geo::BoxTop, 4);
    EXPECT_EQ(geo::BoxSide, 66);
    EXPECT_EQ(geo::Height, 73);
}

TEST(StripGeometry, PaintWidthNeverNarrowerThanTheWindow) {
    struct Row {
        int count, width;
    };
    // The border lies between 7 and 8 pictures: 7 need 73 * 7 + 18 = 529 and are raised to 591,
    // while 8 need 602 and get it.
    for (const Row row :
         {Row{0, 591}, Row{1, 591}, Row{6, 591}, Row{7, 591}, Row{8, 602}, Row{200, 14618}}) {
        EXPECT_EQ(geo::paintWidth(row.count), row.width) << row.count;
    }
}

TEST(StripGeometry, PressSelectsByTheShiftedCell) {
    // The cell is (x - 20) / 73, cut off towards zero. So 92 gives 72 / 73 = 0 and 93 gives 1.
    // Cutting towards zero keeps x from -52 to 19 in cell 0; at -53 the result is -1, so a caller
    // has to check the lower end as well as the upper.
    struct Row {
        int x, index;
    };
    // The first 11 pixels of a cell still belong to the picture before it.
    for (const Row row : {Row{0, 0}, Row{9, 0}, Row{20, 0}, Row{85, 0}, Row{92, 0}, Row{93, 1},
                          Row{95, 1}, Row{166, 2}, Row{-52, 0}, Row{-53, -1}}) {
        EXPECT_EQ(geo::indexAt(row.x), row.index) << row.x;
    }
}

TEST(StripGeometry, FitInBox) {
    struct Row {
        int width, height;
        geo::BoxPlace place;
    };
    // A place reads left, top, width, height. The longer side becomes 66 and the other follows in
    // proportion: 200 x 100 gives a height of 33, and the 33 rows left over are halved to a top of
    // 16. A picture with a zero side gets an empty place, since no proportion can be worked out
    // for it.
    const Row rows[] = {
        {200, 100, {0, 16, 66, 33}}, // wide: 16 pixels below the box's top
        {100, 200, {16, 0, 33, 66}}, // tall
        {66, 66, {0, 0, 66, 66}},    {10, 10, {0, 0, 66, 66}}, // small pictures are enlarged
        {300, 299, {0, 0, 66, 66}},                            // 65.78 rounds to 66
        {660, 100, {0, 28, 66, 10}},                           // round(56) div 2
        {1000, 1, {0, 33, 66, 0}},                             // thinner than half a pixel
        {0, 10, {0, 0, 0, 0}},       {10, 0, {0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(geo::fitInBox(row.width, row.height), row.place)
            << row.width << " x " << row.height;
    }
}

TEST(StripGeometry, WheelStepIsTheMaximumOverTheCount) {
    // The division drops the remainder, so 100 over 3 is 33. A count of zero gives a step of 0
    // instead of dividing by it.
    EXPECT_EQ(geo::wheelStep(730, 10), 73);
    EXPECT_EQ(geo::wheelStep(100, 3), 33);
    EXPECT_EQ(geo::wheelStep(100, 0), 0);
}

// --- Accepted pictures -----------------------------------------------------------------

TEST(LibraryPictures, TheFortyFiveExtensionsFollowedBySemicolon) {
    const char* accepted[] = {".bay", ".bmp", ".cr2",  ".crw", ".cur",   ".dcm",  ".dcr", ".dcx",
                              ".dib", ".dic", ".emf",  ".fax", ".g3f",   ".g3n",  ".gif", ".icb",
                              ".ico", ".j2k", ".jp2",  ".jpc", ".jpe",   ".jpeg", ".jpg", ".mrw",
                              ".nef", ".orf", ".pcx",  ".pef", ".pgm",   ".png",  ".ppm", ".psd",
                              ".pxm", ".raf", ".raw",  ".srf", ".targa", ".tga",  ".tif", ".tiff",
                              ".vda", ".vst", ".wbmp", ".wmf", ".x3f"};
    // Guards the table itself, so that an extension lost in an edit does not go unnoticed.
    ASSERT_EQ(std::size(accepted), 45u);
    for (const char* extension : accepted) {
        // No such file is made, so the answer rests on the name alone.
        EXPECT_TRUE(isLibraryPicture(std::string("/lib/a") + extension)) << extension;
    }
}

TEST(LibraryPictures, LastOfAGroupAndOtherFilesAreLeftOut) {
    // The filter is narrower than the file dialog: .jif and .pbm stand last in their groups there
    // and can be picked, yet are not taken here. The pieces "a.pn", "a.p" and "a.ng" would slip
    // through if the extension were merely searched for inside a list. ".png" is a bare name with
    // no extension.
    for (const char* name :
         {"a.dicom", "a.iev", "a.j2c", "a.jif", "a.pbm", "a.pix", "a.rle", "a.sr2", "a.xif",
          "a.txt", "a", "a.", "a.pn", "a.p", "a.jpgx", ".png", "a.ng"}) {
        EXPECT_FALSE(isLibraryPicture(std::string("/lib/") + name)) << name;
    }
}

TEST(LibraryPictures, ExtensionIsComparedInLowerCase) {
    for (const char* name : {"A.PNG", "b.JpG", "c.Tiff"}) {
        EXPECT_TRUE(isLibraryPicture(std::string("/lib/") + name)) << name;
    }
}

TEST(LibraryPictures, DialogFilterHasOneQtEntryPerGroup) {
    const std::string filter = libraryDialogFilter();
    // rfind from position 0 can match only at the very start, which makes this a test for a
    // prefix.
    EXPECT_EQ(filter.rfind("All Pictures (*.tif *.gif *.jpg *.pcx ", 0), 0u) << filter;
    EXPECT_NE(filter.find(";;JPEG Bitmap (*.jpg *.jpeg *.jpe *.jif);;"), std::string::npos);
    EXPECT_NE(filter.find(";;Portable Pixmap, GrayMap, Bitmap (*.pxm *.ppm *.pgm *.pbm);;"),
              std::string::npos);
    EXPECT_TRUE(filter.ends_with(";;Vectorial Objects (*.iev)")) << filter;
    // No Windows-style pattern separators are left.
    EXPECT_EQ(filter.find(";*"), std::string::npos);
}

// --- Categories ------------------------------------------------------------------------

TEST(LibraryCategories, ButtonsAndFolders) {
    // The order is fixed by the buttons: index 0 belongs to KvoButton1, so a button's number is
    // the index plus one. User has the last index, 9.
    const char* folders[] = {"Protection", "Business", "Love", "Festival", "Icon",
                             "Feature",    "Digital",  "Cute", "Life",     "User"};
    for (int i = 0; i < kCategoryCount; ++i) {
        const auto& category = kLibraryCategories[std::size_t(i)];
        EXPECT_EQ(category.button, "KvoButton" + std::to_string(i + 1));
        EXPECT_EQ(category.folder, folders[i]);
    }
    EXPECT_EQ(kLibraryCategories[kUserCategory].folder, "User");
}

TEST(LibraryCategories, FolderLiesInExampleBesideTheProgram) {
    // The program path may come with or without its final slash. The result has no doubled slash
    // and ends in one.
    EXPECT_EQ(categoryFolder("/opt/lumigraf/", 0), "/opt/lumigraf/Example/Protection/");
    EXPECT_EQ(categoryFolder("/opt/lumigraf", 9), "/opt/lumigraf/Example/User/");
}

// --- Listing and drawing ---------------------------------------------------------------

TEST(WatermarkLibrary, StartsInProtectionWithNothingChosen) {
    LibraryFolder folder;
    WatermarkLibrary library(folder.program());
    EXPECT_TRUE(library.ChosenVudizivod().empty());
    // Index 0 is also the selection of an empty list, so it does not prove that a picture is
    // there; count has to be asked for that.
    EXPECT_EQ(library.SelectedIndex(), 0);
    EXPECT_FALSE(library.DrawingActive());
    library.activate();
    EXPECT_EQ(library.category(), 0);
    EXPECT_EQ(library.CategoryFolder(), folder.category(0));
}

TEST(WatermarkLibrary, MissingCategoryListsNothing) {
    LibraryFolder folder;
    WatermarkLibrary library(folder.program());
    library.chooseCategory(2);
    EXPECT_EQ(library.count(), 0);
    EXPECT_FALSE(library.takesMouse());
    EXPECT_EQ(library.StripBitmap().width(), 18);
    EXPECT_EQ(library.StripBitmap().height(), 73);
    // Choosing a category for viewing does not create its folder. The User category differs, as
    // the next test shows.
    EXPECT_FALSE(fs::exists(folder.category(2)));
}

TEST(WatermarkLibrary, UserFolderIsMadeWithItsParents) {
    LibraryFolder folder;
    WatermarkLibrary library(folder.program());
    library.chooseCategory(kUserCategory);
    // No folder was made beforehand, so Example had to be created along with User.
    EXPECT_TRUE(fs::is_directory(folder.category(kUserCategory)));
    EXPECT_EQ(library.count(), 0);
}

TEST(WatermarkLibrary, TextAndJifFilesLeaveTheStripWhileItIsDrawn) {
    LibraryFolder folder;
    const std::string dir = folder.make(1);
    writeFlatPicture(dir + "a.png", 20, 20, kRed);
    writeText(dir + "notes.txt", "hi");
    // A JPEG picture under a name the filter does not take.
    writeFlatPicture(dir + "b.jpg", 20, 20, kRed);
    fs::rename(dir + "b.jpg", dir + "b.jif");
    writeFlatPicture(dir + "c.bmp", 20, 20, kRed);
    // A folder whose name passes the filter shows that listing looks for files and not just for
    // names.
    fs::create_directories(dir + "sub.png");
    WatermarkLibrary library(folder.program());
    library.chooseCategory(1);
    // Listed unfiltered (not the folder), one cell each until drawn.
    EXPECT_EQ(library.count(), 4);
    EXPECT_EQ(library.StripBitmap().width(), 73 * 4 + 18);
    library.finishDrawing();
    EXPECT_EQ(sortedNames(library.paths()), (std::vector<std::string>{"a.png", "c.bmp"}));
    EXPECT_EQ(library.StripBitmap().width(), 73 * 2 + 18);
    EXPECT_FALSE(library.DrawingActive());
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(library.isDrawn(i));
        // The sample is the middle of the box: 33 pixels right of its left edge, and 4 + 33 = 37
        // from the top.
        EXPECT_EQ(pixelAt(library.StripBitmap(), geo::boxLeft(i) + 33, 37), kRed) << i;
    }
}

TEST(WatermarkLibrary, UnreadablePictureGetsNoCellAndTheStripGoesOn) {
    LibraryFolder folder;
    const std::string dir = folder.make(0);
    for (const char* name : {"1.png", "3.png", "4.png"}) {
        writeFlatPicture(dir + name, 10, 10, kBlue);
    }
    // Both broken files have names the filter takes, so they are listed and fall out only when
    // decoding fails. The .jpg holds the first three bytes of a JPEG and nothing more.
    writeText(dir + "2.png", "not a png");
    writeText(dir + "5.jpg", "\xFF\xD8\xFF");
    WatermarkLibrary library(folder.program());
    library.activate();
    library.finishDrawing();
    EXPECT_EQ(sortedNames(library.paths()), (std::vector<std::string>{"1.png", "3.png", "4.png"}));
    for (int i = 0; i < library.count(); ++i) {
        // The good pictures close up into cells 0 to 2 without gaps. Each is enlarged from 10 x 10
        // to fill its box, so a point near the corner already shows its colour.
        EXPECT_EQ(pixelAt(library.StripBitmap(), geo::boxLeft(i) + 10, 10), kBlue) << i;
    }
    // Right of the last cell the strip is white.
    EXPECT_EQ(pixelAt(library.StripBitmap(), library.StripBitmap().width() - 1, 36), kWhite);
}

TEST(WatermarkLibrary, WidePictureIsFittedAndCentredInItsBox) {
    LibraryFolder folder;
    const std::string dir = folder.make(0);
    writeFlatPicture(dir + "wide.png", 200, 100, kRed);
    WatermarkLibrary library(folder.program());
    library.activate();
    library.finishDrawing();
    ASSERT_EQ(library.count(), 1);
    // The picture covers columns 9 to 74 and rows 20 to 52. The red samples are its outermost
    // corners and the white ones lie a single pixel outside, so an error of one pixel in place or
    // size is caught.
    const FastBitmap& strip = library.StripBitmap();
    // 66 x 33 at (9, 4 + 16).
    EXPECT_EQ(pixelAt(strip, 9, 20), kRed);
    EXPECT_EQ(pixelAt(strip, 74, 52), kRed);
    EXPECT_EQ(pixelAt(strip, 9, 19), kWhite);
    EXPECT_EQ(pixelAt(strip, 9, 53), kWhite);
    EXPECT_EQ(pixelAt(strip, 8, 30), kWhite);
    EXPECT_EQ(pixelAt(strip, 75, 30), kWhite);
}

TEST(WatermarkLibrary, ReducedJpegKeepsTheStoredProportions) {
    LibraryFolder folder;
    const std::string dir = folder.make(0);
    // Decoded at an eighth: 100 x 50 rounds its sides separately.
    writeFlatPicture(dir + "big.jpg", 800, 400, kBlue, 95);
    // The thumbnail is the full box of 66 x 66 with the picture already centred on white. At half
    // the width, the picture fills rows 16 to 48, so rows 15 and 49 have to stay white.
    const FastBitmap box = libraryThumbnail(dir + "big.jpg");
    ASSERT_EQ(box.width(), 66);
    ASSERT_EQ(box.height(), 66);
    EXPECT_EQ(pixelAt(box, 0, 15), kWhite);
    EXPECT_EQ(pixelAt(box, 0, 49), kWhite);
    const Rgb inside = pixelAt(box, 33, 33);
    // JPEG does not keep colours exactly, so the colour is held to bounds instead of being
    // compared for equality.
    EXPECT_LT(inside.r, 16);
    EXPECT_GT(inside.b, 230);
}

TEST(WatermarkLibrary, TransparentPartsBecomeWhite) {
    LibraryFolder folder;
    const std::string dir = folder.make(0);
    // The picture has the size of the box, so it is not scaled, and both samples lie well away
    // from the edge between its two halves.
    writeHalfTransparentPng(dir + "half.png", 66, 66, kRed);
    const FastBitmap box = libraryThumbnail(dir + "half.png");
    EXPECT_EQ(pixelAt(box, 10, 33), kRed);
    EXPECT_EQ(pixelAt(box, 60, 33), kWhite);
}

// --- Selection and result ----------------------------------------------------------------

TEST(WatermarkLibrary, PressSelectsAndOkChoosesTheSelectedPath) {
    LibraryFolder folder;
    const std::string dir = folder.make(0);
    writeFlatPicture(dir + "a.png", 8, 8, kRed);
    writeFlatPicture(dir + "b.png", 8, 8, kBlue);
    WatermarkLibrary library(folder.program());
    library.activate();
    library.finishDrawing();
    ASSERT_EQ(library.count(), 2);
    // By the shifted cells, 85 still belongs to picture 0 and 95 to picture 1.
    EXPECT_TRUE(library.pressAt(85));
    EXPECT_EQ(library.SelectedIndex(), 0);
    EXPECT_TRUE(library.pressAt(95));
    EXPECT_EQ(library.SelectedIndex(), 1);
    // 166 falls into cell 2, one past the last picture. The press is refused and the selection
    // stays where it was.
    EXPECT_FALSE(library.pressAt(20 + 73 * 2));
    EXPECT_EQ(library.SelectedIndex(), 1);
    library.choose();
    EXPECT_EQ(library.ChosenVudizivod(), library.path(1));
    // Cancelling also clears a choice made earlier, so an empty path tells the caller that nothing
    // was chosen.
    library.cancel();
    EXPECT_TRUE(library.ChosenVudizivod().empty());
}

TEST(WatermarkLibrary, OkOnAnEmptyListChoosesNothing) {
    LibraryFolder folder;
    WatermarkLibrary library(folder.program());
    library.activate();
    // The selected index is 0 here although the list is empty, so choose has to look at the count
    // before it takes a path.
    library.choose();
    EXPECT_TRUE(library.ChosenVudizivod().empty());
    // 30 maps to cell 0, which would be valid with one picture. The empty list is what refuses it.
    EXPECT_FALSE(library.pressAt(30));
}

TEST(WatermarkLibrary, SelectionFollowsItsPictureWhenAnEarlierOneLeaves) {
    LibraryFolder folder;
    const std::string dir = folder.make(0);
    writeText(dir + "bad.png", "x");
    writeFlatPicture(dir + "good.png", 8, 8, kRed);
    WatermarkLibrary library(folder.program());
    library.activate();
    library.finishDrawing();
    ASSERT_EQ(library.count(), 1);
    // Whichever of the two files was listed first, the survivor ends up in cell 0, and the
    // selection has to point at it.
    EXPECT_EQ(library.SelectedIndex(), 0);
    library.choose();
    EXPECT_EQ(fileName(library.ChosenVudizivod()), "good.png");
}

// --- Adding and deleting -----------------------------------------------------------------

TEST(WatermarkLibrary, AddedNameCountsOnFromTheListLength) {
    LibraryFolder folder;
    const std::string dir = folder.make(kUserCategory);
    writeText(dir + "01.png", "1");
    writeText(dir + "02.png", "2");
    // The number is the list length plus one, padded to two digits, and it moves on while the name
    // is taken: with 2 entries it is 03, or 04 once 03.png exists. The extension is kept as
    // written, capitals included. From 100 on the number simply grows to three digits.
    EXPECT_EQ(WatermarkLibrary::addedName(dir, 2, "/x/logo.png"), "03.png");
    EXPECT_EQ(WatermarkLibrary::addedName(dir, 2, "/x/LOGO.PNG"), "03.PNG");
    writeText(dir + "03.png", "3");
    EXPECT_EQ(WatermarkLibrary::addedName(dir, 2, "/x/logo.png"), "04.png");
    EXPECT_EQ(WatermarkLibrary::addedName(dir, 3, "/x/logo.png"), "04.png");
    EXPECT_EQ(WatermarkLibrary::addedName(dir, 9, "/x/logo.gif"), "10.gif");
    EXPECT_EQ(WatermarkLibrary::addedName(dir, 120, "/x/logo.gif"), "121.gif");
}

TEST(WatermarkLibrary, AddCopiesIntoUserAndSelectsTheNewPicture) {
    LibraryFolder folder;
    const std::string dir = folder.make(kUserCategory);
    writeFlatPicture(dir + "01.png", 8, 8, kRed);
    writeFlatPicture(dir + "02.png", 8, 8, kRed);
    // The source lies outside the library, so the test can show that it is copied and not moved.
    TempDir elsewhere;
    writeFlatPicture(elsewhere.file("logo.png"), 30, 30, kBlue);
    WatermarkLibrary library(folder.program());
    // This opens category 0, so the switch to User seen below is the work of addPicture.
    library.activate();
    EXPECT_EQ(library.addPicture(elsewhere.file("logo.png")), WatermarkLibrary::AddResult::Added);
    EXPECT_EQ(library.category(), kUserCategory);
    EXPECT_TRUE(fs::exists(dir + "03.png"));
    EXPECT_TRUE(fs::exists(elsewhere.file("logo.png")));
    EXPECT_EQ(library.count(), 3);
    EXPECT_EQ(library.SelectedIndex(), 2);
    EXPECT_EQ(library.path(2), dir + "03.png");
    // The new picture is checked before finishDrawing, so it has to be drawn as part of the
    // adding. Finishing the others afterwards must not move the selection or drop a cell.
    EXPECT_EQ(pixelAt(library.StripBitmap(), geo::boxLeft(2) + 33, 37), kBlue);
    library.finishDrawing();
    EXPECT_EQ(library.count(), 3);
    EXPECT_EQ(library.SelectedIndex(), 2);
}

TEST(WatermarkLibrary, AddSkipsAnExistingNumber) {
    LibraryFolder folder;
    const std::string dir = folder.make(kUserCategory);
    writeFlatPicture(dir + "02.bmp", 8, 8, kRed);
    // Read before adding, so the comparison below proves that the existing picture was not
    // overwritten.
    const auto before = lumigraf::test::readBytes(dir + "02.bmp");
    TempDir elsewhere;
    writeFlatPicture(elsewhere.file("logo.bmp"), 8, 8, kBlue);
    WatermarkLibrary library(folder.program());
    // One entry: "02.bmp" is taken, so the picture becomes 03.
    library.addPicture(elsewhere.file("logo.bmp"));
    EXPECT_TRUE(fs::exists(dir + "03.bmp"));
    EXPECT_EQ(lumigraf::test::readBytes(dir + "02.bmp"), before);
    EXPECT_EQ(library.path(library.SelectedIndex()), dir + "03.bmp");
}

TEST(WatermarkLibrary, AddOfAPictureThatDoesNotLoadCopiesNothing) {
    LibraryFolder folder;
    TempDir elsewhere;
    writeText(elsewhere.file("broken.png"), "no");
    WatermarkLibrary library(folder.program());
    // The name passes the filter, so the picture has to load before anything is copied. The User
    // folder is still created, and is_empty relies on that, since it throws for a missing path.
    EXPECT_EQ(library.addPicture(elsewhere.file("broken.png")),
              WatermarkLibrary::AddResult::NotLoaded);
    EXPECT_TRUE(fs::is_empty(folder.category(kUserCategory)));
    EXPECT_EQ(library.count(), 0);
}

TEST(WatermarkLibrary, AddOfAFileTheFilterDoesNotTakeCopiesItUnshown) {
    LibraryFolder folder;
    TempDir elsewhere;
    writeText(elsewhere.file("notes.txt"), "not a picture");
    WatermarkLibrary library(folder.program());
    // A name outside the filter skips the loading check that turned broken.png away. The file is
    // copied under the next number, but the result is Copied and not Added, because no cell
    // appears.
    EXPECT_EQ(library.addPicture(elsewhere.file("notes.txt")), WatermarkLibrary::AddResult::Copied);
    EXPECT_TRUE(fs::exists(folder.category(kUserCategory) + "01.txt"));
    EXPECT_EQ(library.count(), 0);
    // Listed again, the file leaves the strip as it is drawn.
    library.chooseCategory(kUserCategory);
    library.finishDrawing();
    EXPECT_EQ(library.count(), 0);
}

TEST(WatermarkLibrary, DeleteAsksFirstAndRemovesOnlyTheSelectedFile) {
    LibraryFolder folder;
    const std::string dir = folder.make(0);
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        writeFlatPicture(dir + name, 8, 8, kRed);
    }
    WatermarkLibrary library(folder.program());
    std::vector<std::pair<std::string, std::string>> asked;
    bool answer = false;
    // The callback captures answer by reference, so the same question can be refused first and
    // accepted later.
    library.askYesNo = [&](std::string_view caption, std::string_view text) {
        asked.emplace_back(caption, text);
        return answer;
    };
    library.activate();
    library.finishDrawing();
    ASSERT_TRUE(library.pressAt(95));
    // A copy of the path is needed, because after the deletion index 1 stands for another picture.
    const std::string doomed = library.path(1);

    // The return value tells whether a file was deleted, so a refused question gives false and
    // leaves the disk and the list alone.
    EXPECT_FALSE(library.deleteSelected());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, "Tips");
    EXPECT_EQ(asked[0].second, "Are you sure delete the image watermark?");
    EXPECT_TRUE(fs::exists(doomed));
    EXPECT_EQ(library.count(), 3);

    answer = true;
    // Shipped examples are deleted like the user's own pictures.
    EXPECT_TRUE(library.deleteSelected());
    EXPECT_FALSE(fs::exists(doomed));
    // Counts what is left on disk: one of three files is gone, and its neighbours are untouched.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
    EXPECT_EQ(library.count(), 2);
    library.finishDrawing();
    EXPECT_EQ(library.count(), 2);
}

TEST(WatermarkLibrary, DeleteOnAnEmptyListAsksNothing) {
    LibraryFolder folder;
    WatermarkLibrary library(folder.program());
    int questions = 0;
    // This would answer yes, so a question asked by mistake would show in the counter and could
    // also go on to a deletion.
    library.askYesNo = [&](std::string_view, std::string_view) { return ++questions > 0; };
    library.chooseCategory(kUserCategory);
    EXPECT_FALSE(library.deleteSelected());
    EXPECT_EQ(questions, 0);
}

// --- Selection mark ----------------------------------------------------------------------

TEST(SelectionMark, MaskGreyIsTheMarksWeight) {
    FastBitmap strip(4, 1);
    strip.fill(200, 100, 0); // red 0, green 100, blue 200
    FastBitmap mark(3, 1);
    mark.fill(0, 0, 255);
    FastBitmap mask(3, 1);
    lumigraf::test::setPixel(mask, 0, 0, {0, 0, 0});
    lumigraf::test::setPixel(mask, 1, 0, {255, 255, 255});
    lumigraf::test::setPixel(mask, 2, 0, {255, 0, 129}); // mean 128
    blendSelectionMark(strip, 1, 0, mark, mask);
    EXPECT_EQ(pixelAt(strip, 0, 0), (Rgb{0, 100, 200}));
    EXPECT_EQ(pixelAt(strip, 1, 0), (Rgb{0, 100, 200})); // black mask: untouched
    EXPECT_EQ(pixelAt(strip, 2, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixelAt(strip, 3, 0), (Rgb{128, 50, 100}));
}

TEST(SelectionMark, ClippedAtTheStripEdges) {
    FastBitmap strip(2, 2);
    FastBitmap mark(3, 3);
    mark.fill(255, 255, 255);
    FastBitmap mask(3, 3);
    mask.fill(255, 255, 255);
    // At (-1, -1) the mark's first row and column hang over the edge and have to be skipped. Strip
    // pixel (0, 0) then takes mark pixel (1, 1), and the rest of the mark covers the strip
    // exactly.
    blendSelectionMark(strip, -1, -1, mark, mask);
    EXPECT_EQ(pixelAt(strip, 0, 0), kWhite);
    EXPECT_EQ(pixelAt(strip, 1, 1), kWhite);
}

} // namespace
} // namespace lumigraf::editor::test
