/*
 * Exercises ImageList on files in a temporary folder: adding by list, by single path and by
 * folder, then selecting, sorting, removing and refreshing, with a few tests for the notice text,
 * the count text and the stored settings. The fixture passes fakeSummary as the loader, so a row's
 * size and date come from the text that picture wrote. A typical test writes files, adds them,
 * acts and compares names() with the expected order. Columns, thumbnails, EXIF records and
 * selection have to stay in step through all of this. RecordingProgress acts as the gauge and can
 * request a cancel at a chosen step.
 */
#include "ListTestSupport.h"
#include "imagelist/ImageList.h"
#include "imagelist/SetupListSettings.h"
#include "imagelist/Thumbnail.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <tuple>

namespace lumigraf::imagelist {
namespace {

namespace fs = std::filesystem;
using lumigraf::test::pixelAt;
using lumigraf::test::TempDir;
using test::MemorySettings;
using test::RecordingProgress;
using test::writeBrokenPicture;
using test::writeFakePicture;

class ImageListTest : public ::testing::Test {
protected:
    // The program folder is only a path here; the test of the start folder creates what it needs
    // below it.
    ImageListTest() : list(settings, dir.path().string() + "/app/", test::fakeSummary) {}

    // A stand-in picture in the temporary folder; returns its path.
    std::string picture(const std::string& name, int width = 300, int height = 200,
                        const std::string& date = "2008:05:01 10:20:30") {
        const std::string path = dir.file(name);
        // Names may contain folders, such as shots/photo.jpg, and opening an output file does not
        // create them.
        fs::create_directories(fs::path(path).parent_path());
        writeFakePicture(path, width, height, date);
        return path;
    }

    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (int i = 0; i < list.EntryCount(); ++i) {
            result.push_back(list.file_list_name(i));
        }
        return result;
    }

    // Adds the named pictures, each w x h as given, in order.
    void addAll(const std::vector<std::string>& files) {
        std::vector<std::string> paths;
        for (const std::string& name : files) {
            // A file that already exists is left as it is. Tests rely on this to write a picture
            // with its own size or date first and add it afterwards; writing it again would reset
            // it to 300 x 200.
            paths.push_back(fs::exists(dir.file(name)) ? dir.file(name) : picture(name));
        }
        RecordingProgress progress;
        list.AddFiles(paths, progress);
    }

    // The constructor of list uses dir and settings, so both must be declared, and thereby built,
    // before it.
    TempDir dir;
    MemorySettings settings;
    ImageList list;
};

// --- Adding ---------------------------------------------------------------------------

TEST_F(ImageListTest, AddFilesFillsEveryColumnInTheDialogsOrder) {
    const std::string b = picture("b.jpg", 4000, 3000, "2008:05:01 10:20:30");
    const std::string a = picture("a.Png", 640, 480, "2011:12:13 14:15:16");
    RecordingProgress progress;
    const AddResult result = list.AddFiles({b, a}, progress);

    EXPECT_EQ(result.added, 2);
    EXPECT_TRUE(result.selectionStarted);
    ASSERT_EQ(list.EntryCount(), 2);
    EXPECT_EQ(names(), (std::vector<std::string>{"b.jpg", "a.Png"}));
    EXPECT_EQ(list.file_list_type(1), "PNG");
    EXPECT_EQ(list.file_list_size(0), "4000 x 3000");
    EXPECT_EQ(list.file_list_path(1), a);
    EXPECT_EQ(list.file_list_date(1), "2011-12-13 14:15:16");
    EXPECT_EQ(list.ExifRecords(0).Width, 4000);
    EXPECT_EQ(list.Thumbnails(0).width(), 66);
    EXPECT_EQ(list.Thumbnails(0).height(), 50);
    EXPECT_EQ(list.Selection(), (std::vector<int>{0}));
    EXPECT_EQ(settings.value(kOpenPicDir), dir.path().string() + "/");
    EXPECT_EQ(progress.labels, (std::vector<std::string>{kLoadingLabel, kIdleLabel}));
    EXPECT_EQ(progress.maximum, 2);
    EXPECT_EQ(progress.steps, (std::vector<int>{1, 2}));
}

// The first picture is selected automatically only when an add starts the selection; here row 1 is
// already selected and must remain so.
TEST_F(ImageListTest, LaterAddsKeepTheSelection) {
    addAll({"a.jpg", "b.jpg"});
    list.setSelection({1});
    RecordingProgress progress;
    const AddResult result = list.AddFiles({picture("c.jpg")}, progress);
    EXPECT_FALSE(result.selectionStarted);
    EXPECT_EQ(list.Selection(), (std::vector<int>{1}));
}

TEST_F(ImageListTest, ExactDuplicatePathsAreSkipped) {
    addAll({"photo.jpg"});
    RecordingProgress progress;
    // The same path is passed twice in one call as well as being listed already, and neither copy
    // may get in.
    EXPECT_EQ(list.AddFiles({dir.file("photo.jpg"), dir.file("photo.jpg")}, progress).added, 0);
    EXPECT_EQ(list.AddHandedOver(dir.file("photo.jpg")).added, 0);
    EXPECT_EQ(list.AddFolder(dir.path().string(), progress).added, 0);
    EXPECT_EQ(list.EntryCount(), 1);
}

// One file named another way (relative, through "..", through a linked folder or a
// link to it) is the same picture: every way in takes it once.
TEST_F(ImageListTest, OneFileNamedTwoWaysIsListedOnce) {
    const std::string photo = picture("shots/photo.jpg");
    fs::create_directory_symlink(dir.file("shots"), dir.file("linked"));
    fs::create_symlink(photo, dir.file("link.jpg"));
    RecordingProgress progress;
    // The second path differs in spelling but leads to the same file, so duplicates are also
    // caught within a single call, before the first path could have been listed by an earlier one.
    EXPECT_EQ(list.AddFiles({photo, dir.file("shots/../shots/photo.jpg")}, progress).added, 1);
    const AddResult again = list.AddFiles({dir.file("linked/photo.jpg")}, progress);
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.skipped, (std::vector<SkippedFile>{{"photo.jpg", SkipReason::AlreadyListed}}));
    EXPECT_EQ(list.AddHandedOver(dir.file("link.jpg")).added, 0);
    EXPECT_EQ(list.AddFolder(dir.file("linked"), progress).added, 0);
    EXPECT_EQ(list.EntryCount(), 1);
    // Lookup follows links too: a path through the linked folder finds the entry that was added
    // under its direct name.
    EXPECT_EQ(list.indexOfPath(dir.file("linked/photo.jpg")), 0);
}

// Names that differ only in letter case are different files on this disk: every way
// in keeps both, and each path finds its own entry.
TEST_F(ImageListTest, NamesDifferingOnlyInCaseAreDifferentPictures) {
    const std::string upper = picture("Apple.jpg");
    const std::string lower = picture("apple.jpg");
    const std::string shout = picture("APPLE.JPG");
    RecordingProgress progress;

    EXPECT_EQ(list.AddFiles({upper, lower}, progress).added, 2);
    EXPECT_EQ(list.AddHandedOver(shout).added, 1);
    EXPECT_EQ(list.EntryCount(), 3);
    EXPECT_EQ(list.indexOfPath(upper), 0);
    EXPECT_EQ(list.indexOfPath(lower), 1);
    EXPECT_EQ(list.indexOfPath(shout), 2);
    EXPECT_EQ(list.indexOfPath(dir.file("aPPLE.jpg")), -1);

    list.ClearList();
    EXPECT_EQ(list.AddFolder(dir.path().string(), progress).added, 3);
    EXPECT_EQ(list.EntryCount(), 3);

    // Removing one leaves the other findable.
    list.setSelection({list.indexOfPath(lower)});
    // Removal has to forget the path of the removed entry as well, or the last line could not add
    // it again. The folder add may have placed the other two names in either order, so the check
    // on upper asks for some row, not a fixed one.
    list.RemoveSelected();
    EXPECT_EQ(list.indexOfPath(lower), -1);
    EXPECT_GE(list.indexOfPath(upper), 0);
    EXPECT_EQ(list.AddHandedOver(lower).added, 1);
}

// The text and document files hold content that fakeSummary would load, so it is their extension
// that keeps them out; broken.jpg and missing.jpg have a good extension and fail on loading. The
// gauge counts all seven paths, although two are added.
TEST_F(ImageListTest, FilesThatDoNotLoadOrHaveForeignExtensionsAreSkipped) {
    writeBrokenPicture(dir.file("broken.jpg"));
    picture("notes.txt");
    picture("noextension");
    RecordingProgress progress;
    // A shortened extension is no picture's; every extension a reader knows is.
    const AddResult result =
        list.AddFiles({dir.file("broken.jpg"), picture("good.jpg"), dir.file("notes.txt"),
                       dir.file("noextension"), dir.file("missing.jpg"), picture("short.jp"),
                       picture("scan.ppm")},
                      progress);
    EXPECT_EQ(result.added, 2);
    EXPECT_EQ(names(), (std::vector<std::string>{"good.jpg", "scan.ppm"}));
    EXPECT_EQ(progress.steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(ImageListTest, AddsTellWhichFilesTheyLeftOutAndWhy) {
    writeBrokenPicture(dir.file("broken.jpg"));
    picture("notes.txt");
    const std::string good = picture("good.jpg");
    RecordingProgress progress;
    list.AddFiles({good}, progress);

    // Each path that is left out gets one entry, in the order given and with the file name alone.
    // The duplicate is reported just like a failure, so the caller can explain it.
    const AddResult files = list.AddFiles({dir.file("broken.jpg"), dir.file("notes.txt"), good,
                                           picture("new.jpg"), dir.file("missing.jpg")},
                                          progress);
    EXPECT_EQ(files.added, 1);
    EXPECT_EQ(files.skipped, (std::vector<SkippedFile>{
                                 {"broken.jpg", SkipReason::Unreadable},
                                 {"notes.txt", SkipReason::NotAPicture},
                                 {"good.jpg", SkipReason::AlreadyListed},
                                 {"missing.jpg", SkipReason::Unreadable},
                             }));

    // The folder's documents are not counted; its pictures are.
    const AddResult folder = list.AddFolder(dir.path().string(), progress);
    EXPECT_EQ(folder.added, 0);
    EXPECT_EQ(folder.skipped, (std::vector<SkippedFile>{
                                  {"broken.jpg", SkipReason::Unreadable},
                                  {"good.jpg", SkipReason::AlreadyListed},
                                  {"new.jpg", SkipReason::AlreadyListed},
                              }));

    EXPECT_EQ(list.AddHandedOver(good).skipped,
              (std::vector<SkippedFile>{{"good.jpg", SkipReason::AlreadyListed}}));
    EXPECT_TRUE(list.AddHandedOver(picture("other.jpg")).skipped.empty());
}

// At most three names are listed and the remainder is counted, so five files give three lines and
// "and 2 more". Lines are separated by a carriage return, and a single file takes the singular
// wording.
TEST(SkippedNotice, SaysHowManyAndNamesTheFirstFewWithTheirReason) {
    const std::vector<SkippedFile> one{{"notes.txt", SkipReason::NotAPicture}};
    const std::vector<SkippedFile> five{
        {"a.jpg", SkipReason::AlreadyListed}, {"b.jpg", SkipReason::Unreadable},
        {"c.doc", SkipReason::NotAPicture},   {"d.jpg", SkipReason::Unreadable},
        {"e.jpg", SkipReason::Unreadable},
    };
    const std::pair<std::vector<SkippedFile>, std::string> cases[] = {
        {{}, ""},
        {one, "1 file was not added:\rnotes.txt (not a picture this program reads)"},
        {five, "5 files were not added:\ra.jpg (already in the list)\rb.jpg (cannot be read)"
               "\rc.doc (not a picture this program reads)\rand 2 more"},
    };
    for (const auto& [skipped, notice] : cases) {
        EXPECT_EQ(skippedNotice(skipped), notice);
    }
}

// The cancel is raised by the step for the third file. That file is still kept and the fourth is
// not added, which gives 3 of 40. The gauge must return to its idle label after a cancel too.
TEST_F(ImageListTest, CancelStopsBeforeTheNextFileAndKeepsWhatWasAdded) {
    std::vector<std::string> paths;
    for (int i = 0; i < 40; ++i) {
        paths.push_back(picture("p" + std::to_string(100 + i) + ".jpg", 100 + i, 50));
    }
    RecordingProgress progress;
    progress.cancelAt = 3;
    EXPECT_EQ(list.AddFiles(paths, progress).added, 3);
    EXPECT_EQ(names(), (std::vector<std::string>{"p100.jpg", "p101.jpg", "p102.jpg"}));
    EXPECT_EQ(progress.labels.back(), kIdleLabel);
}

// Nine of the sixty files are broken, at positions 3, 10, 17 and so on, so failures are spread
// among the good ones. A gap must neither shift later pictures nor swap their data.
TEST_F(ImageListTest, ManyFilesDecodedAheadStillArriveInOrder) {
    std::vector<std::string> paths;
    std::vector<std::string> expected;
    for (int i = 0; i < 60; ++i) {
        const std::string name = "p" + std::to_string(i) + ".jpg";
        if (i % 7 == 3) {
            writeBrokenPicture(dir.file(name));
            paths.push_back(dir.file(name));
            continue;
        }
        paths.push_back(picture(name, 10 + i, 20));
        expected.push_back(name);
    }
    RecordingProgress progress;
    list.AddFiles(paths, progress);
    EXPECT_EQ(names(), expected);
    for (int i = 0; i < list.EntryCount(); ++i) {
        // The width was written as 10 plus the number in the name. For p12.jpg, stoi reads 12 and
        // stops at the dot, so the record must hold 22; any other value would mean that a name and
        // a record from different files were paired.
        EXPECT_EQ(list.ExifRecords(i).Width, std::stoi(list.file_list_name(i).substr(1)) + 10);
    }
}

// The checks run from the last choice to the first. A remembered folder that no longer exists is
// passed over, MyPhoto is used once it exists, and a remembered folder that does exist wins over
// it.
TEST_F(ImageListTest, AddFilesStartsAtTheRememberedFolderElseMyPhotoElseTheProgramFolder) {
    const std::string app = dir.path().string() + "/app/";
    settings.setValue(kOpenPicDir, dir.path().string() + "/gone/");
    EXPECT_EQ(list.addFilesStartFolder(), app);
    fs::create_directories(app + "MyPhoto");
    EXPECT_EQ(list.addFilesStartFolder(), app + "MyPhoto");
    settings.setValue(kOpenPicDir, dir.path().string() + "/");
    EXPECT_EQ(list.addFilesStartFolder(), dir.path().string() + "/");
}

TEST_F(ImageListTest, HandedOverPathIsAddedOnceAndStartsTheSelection) {
    const std::string path = picture("handed.tif");
    const AddResult first = list.AddHandedOver(path);
    EXPECT_EQ(first.added, 1);
    EXPECT_TRUE(first.selectionStarted);
    EXPECT_EQ(list.AddHandedOver(path).added, 0);
    EXPECT_EQ(list.AddHandedOver(dir.file("missing.jpg")).added, 0);
    // The file's content would load, so the refusal comes from its extension.
    EXPECT_EQ(list.AddHandedOver(picture("letter.doc")).added, 0);
    EXPECT_EQ(list.EntryCount(), 1);
}

// --- Add Folder -----------------------------------------------------------------------

TEST_F(ImageListTest, AddFolderTakesPicturesInFileManagerOrderWithoutSubFolders) {
    for (const char* name : {"img10.jpg", "img2.jpg", "Img1.png", "b.BMP", "a.gif", "readme.txt",
                             ".hidden.jpg", "sub/inner.jpg", "img2.jpg.bak"}) {
        picture(name);
    }
    fs::create_directories(dir.file("folder.jpg")); // a folder with a picture's name
    writeBrokenPicture(dir.file("c.jpg"));

    RecordingProgress progress;
    const AddResult result = list.AddFolder(dir.path().string(), progress);
    EXPECT_EQ(names(),
              (std::vector<std::string>{"a.gif", "b.BMP", "Img1.png", "img2.jpg", "img10.jpg"}));
    EXPECT_EQ(result.added, 5);
    EXPECT_EQ(list.file_list_path(0), dir.file("a.gif"));
    EXPECT_EQ(settings.value(kDirectory), dir.path().string());
    // The gauge counts every picture it will examine, the one that fails included.
    EXPECT_EQ(progress.maximum, 6);
    EXPECT_EQ(progress.steps, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

// The samples lie on the thumbnail's edges: x = 65 is the last column of a width of 66, and y = 49
// the last row of a height of 50. The first file of a folder gets the same outline as a picture
// added singly.
TEST_F(ImageListTest, AddFolderDrawsAllButTheFirstFileWithTheLighterOutline) {
    picture("1.jpg");
    picture("2.jpg");
    picture("3.jpg");
    RecordingProgress progress;
    list.AddFolder(dir.path().string() + "/", progress);
    ASSERT_EQ(list.EntryCount(), 3);
    EXPECT_EQ(pixelAt(list.Thumbnails(0), 65, 20), kLightOutline);
    EXPECT_EQ(pixelAt(list.Thumbnails(1), 65, 20), kFolderLightOutline);
    EXPECT_EQ(pixelAt(list.Thumbnails(2), 30, 49), kFolderLightOutline);
}

TEST_F(ImageListTest, AddingTheSameFolderTwiceAddsNothingTheSecondTime) {
    picture("x.jpg");
    picture("y.jpg");
    RecordingProgress first;
    list.AddFolder(dir.path().string(), first);
    RecordingProgress second;
    EXPECT_EQ(list.AddFolder(dir.path().string(), second).added, 0);
    EXPECT_EQ(list.EntryCount(), 2);
    // Pictures already in the list are dropped before the loading starts, so the gauge makes no
    // steps at all.
    EXPECT_TRUE(second.steps.empty());
}

TEST_F(ImageListTest, AddFolderWhosePicturesAllSitInSubFoldersAddsNothing) {
    picture("deep/one.jpg");
    picture("deep/er/two.jpg");
    RecordingProgress progress;
    EXPECT_EQ(list.AddFolder(dir.path().string(), progress).added, 0);
    EXPECT_EQ(list.EntryCount(), 0);
    EXPECT_TRUE(list.Selection().empty());
}

// The four kept entries are f0 to f3 and not f0, f1, f10, f11, because the folder is put in
// numeric order before the loading begins.
TEST_F(ImageListTest, CancelledAddFolderKeepsTheEntriesAddedSoFar) {
    for (int i = 0; i < 20; ++i) {
        picture("f" + std::to_string(i) + ".jpg");
    }
    RecordingProgress progress;
    progress.cancelAt = 4;
    EXPECT_EQ(list.AddFolder(dir.path().string(), progress).added, 4);
    EXPECT_EQ(names(), (std::vector<std::string>{"f0.jpg", "f1.jpg", "f2.jpg", "f3.jpg"}));
}

// --- Selection and removal ------------------------------------------------------------

TEST_F(ImageListTest, RemovingTwoOfEightMakesTheEntryAtTheOldCurrentIndexCurrent) {
    addAll({"0.jpg", "1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg", "6.jpg", "7.jpg"});
    list.setSelection({2, 5});
    EXPECT_TRUE(list.RemoveSelected());
    EXPECT_EQ(names(),
              (std::vector<std::string>{"0.jpg", "1.jpg", "3.jpg", "4.jpg", "6.jpg", "7.jpg"}));
    EXPECT_EQ(list.Selection(), (std::vector<int>{5}));
    EXPECT_EQ(list.file_list_name(list.currentPicture()), "7.jpg");
    // A removed path can be added again.
    EXPECT_EQ(list.AddHandedOver(dir.file("2.jpg")).added, 1);
}

// Row 2 was current and no longer exists once two entries remain, so the index is brought back to
// the last row, 1.
TEST_F(ImageListTest, RemovingTheLastEntriesSelectsTheNewLastOne) {
    addAll({"0.jpg", "1.jpg", "2.jpg", "3.jpg"});
    list.setSelection({3, 2});
    list.RemoveSelected();
    EXPECT_EQ(list.Selection(), (std::vector<int>{1}));
}

TEST_F(ImageListTest, RemovingEverythingLeavesNoSelectionAndNothingSelectedDoesNothing) {
    addAll({"0.jpg", "1.jpg"});
    list.clearSelection();
    EXPECT_FALSE(list.RemoveSelected());
    EXPECT_EQ(list.EntryCount(), 2);
    list.SelectAll();
    EXPECT_EQ(list.Selection(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(list.RemoveSelected());
    EXPECT_EQ(list.EntryCount(), 0);
    EXPECT_TRUE(list.Selection().empty());
}

// The first appearance of a row decides its place, so the second 2 is dropped, as are 7 and -1,
// which are no rows of a list of three. The last one left, 1, becomes current.
TEST_F(ImageListTest, SelectionHoldsNoDuplicatesAndNoRowsPastTheEnd) {
    addAll({"0.jpg", "1.jpg", "2.jpg"});
    list.setSelection({2, 0, 2, 7, -1, 1});
    EXPECT_EQ(list.Selection(), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(list.currentPicture(), 1);
}

// The direction outlives the entries. Code that clears and refills a list cannot assume that its
// next sort is ascending. The paths are forgotten, so a.jpg can be added again.
TEST_F(ImageListTest, ClearListEmptiesEverythingButTheSortDirections) {
    addAll({"b.jpg", "a.jpg"});
    list.SortByName();
    list.ClearList();
    EXPECT_EQ(list.EntryCount(), 0);
    EXPECT_TRUE(list.Selection().empty());
    EXPECT_TRUE(list.NameAscending());
    EXPECT_EQ(list.AddHandedOver(dir.file("a.jpg")).added, 1);
}

TEST(ProgressCount, SaysHowManyOfHowMany) {
    const std::tuple<int, int, const char*> cases[] = {
        {12, 41, "12 of 41"}, {1, 1, "1 of 1"}, {0, 3, "0 of 3"}, {1000, 1000, "1000 of 1000"}};
    for (const auto& [value, maximum, text] : cases) {
        EXPECT_EQ(progressCount(value, maximum), text);
    }
}

// --- Sorting --------------------------------------------------------------------------

TEST_F(ImageListTest, SortingByNameTwiceReversesAndEachHeaderAlternatesOnItsOwn) {
    addAll({"c.jpg", "a.jpg", "d.jpg", "b.jpg"});
    EXPECT_TRUE(list.SortByName());
    EXPECT_EQ(names(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
    EXPECT_TRUE(list.NameAscending());
    list.SortByName();
    EXPECT_EQ(names(), (std::vector<std::string>{"d.jpg", "c.jpg", "b.jpg", "a.jpg"}));
    EXPECT_FALSE(list.NameAscending());
    // The first sort by another header is ascending whatever the name header did.
    list.SortByType();
    EXPECT_TRUE(list.TypeAscending());
    EXPECT_FALSE(list.NameAscending());
}

// Digits come before capitals, capitals before the underscore and the underscore before small
// letters. This is not the order of a folder add: 10.jpg stands before 9.jpg here because the
// comparison stops at the first character, 1 against 9.
TEST_F(ImageListTest, NamesCompareByTheirBytes) {
    // Names that differ only in case live in different folders.
    addAll({"one/beach.jpg", "a.jpg", "two/Beach.jpg", "_.jpg", "10.jpg", "9.jpg"});
    list.SortByName();
    EXPECT_EQ(names(), (std::vector<std::string>{"10.jpg", "9.jpg", "Beach.jpg", "_.jpg", "a.jpg",
                                                 "beach.jpg"}));
}

// The wide picture has 60000 pixels and the tall one 70000, so the wide one comes first although
// its text, 300 x 200, would sort after 100 x 700. The huge one has 65535 * 65535 = 4294836225
// pixels, more than a signed 32-bit integer holds; a product of that width could turn negative and
// end up at the front.
TEST_F(ImageListTest, SizesCompareByTheirPixelCount) {
    picture("tall.jpg", 100, 700);
    picture("wide.jpg", 300, 200);
    picture("huge.jpg", 65535, 65535);
    picture("tiny.jpg", 1, 1);
    addAll({"tall.jpg", "huge.jpg", "wide.jpg", "tiny.jpg"});
    list.SortBySize();
    EXPECT_EQ(names(), (std::vector<std::string>{"tiny.jpg", "wide.jpg", "tall.jpg", "huge.jpg"}));
    list.SortBySize();
    EXPECT_EQ(names(), (std::vector<std::string>{"huge.jpg", "tall.jpg", "wide.jpg", "tiny.jpg"}));
}

// The sort brings old.jpg from row 1 to row 0, and the lines that follow read that row's size,
// type, path, record and thumbnail to prove that they all came along.
TEST_F(ImageListTest, DatesAndTypesSortTogetherWithEveryColumn) {
    picture("new.png", 10, 10, "2011:01:01 00:00:00");
    picture("old.jpg", 20, 20, "1999:12:31 23:59:59");
    picture("mid.bmp", 30, 30, "2005:06:07 08:09:10");
    addAll({"new.png", "old.jpg", "mid.bmp"});
    list.SortByDate();
    EXPECT_EQ(names(), (std::vector<std::string>{"old.jpg", "mid.bmp", "new.png"}));
    EXPECT_EQ(list.file_list_size(0), "20 x 20");
    EXPECT_EQ(list.file_list_type(0), "JPG");
    EXPECT_EQ(list.file_list_path(0), dir.file("old.jpg"));
    EXPECT_EQ(list.ExifRecords(0).Width, 20);
    // The size is also the fill colour, so 20 belongs to old.jpg; the picture that was in this row
    // before would give 10.
    EXPECT_EQ(pixelAt(list.Thumbnails(0), 10, 10).b, 20); // the fake view's colour
    list.SortByType();
    EXPECT_EQ(names(), (std::vector<std::string>{"mid.bmp", "old.jpg", "new.png"}));
}

// The selection follows pictures and not row numbers, and it keeps the order of selecting. For the
// case with every picture the rows 0, 1, 2 become 2, 0, 1, so b.jpg, selected last, is still
// current.
TEST_F(ImageListTest, SortingKeepsTheSamePicturesSelectedAndCurrent) {
    struct Case {
        const char* what;
        std::vector<std::string> selected; // in the order they were selected
        std::vector<int> after;            // their rows after a sort by name
    };
    const Case cases[] = {
        {"two, the last current", {"b.jpg", "c.jpg"}, {1, 2}},
        {"one that moves to the top", {"a.jpg"}, {0}},
        {"every picture", {"c.jpg", "a.jpg", "b.jpg"}, {2, 0, 1}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.ClearList();
        addAll({"c.jpg", "a.jpg", "b.jpg"});
        std::vector<int> rows;
        for (const std::string& name : c.selected) {
            // Rows are looked up before the sort, when c, a and b stand at 0, 1 and 2.
            rows.push_back(list.indexOfPath(dir.file(name)));
        }
        list.setSelection(rows);
        list.setSelectionAnchor(1); // a.jpg
        list.SortByName();
        // ClearList keeps the direction from the previous case, so a single sort may come out
        // descending, as it does in the second case. Sorting once more gives the ascending order
        // that the expected rows assume.
        if (!list.NameAscending()) {
            list.SortByName();
        }
        ASSERT_EQ(names(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
        EXPECT_EQ(list.Selection(), c.after);
        if (!c.selected.empty()) {
            EXPECT_EQ(list.file_list_name(list.currentPicture()), c.selected.back());
        }
        // The anchor follows its picture as well: a.jpg moves from row 1 to row 0.
        EXPECT_EQ(list.SelectionAnchor(), 0);
    }
}

// A sort that does nothing must not flip the direction, or the header would show an order that was
// never applied.
TEST_F(ImageListTest, FewerThanTwoEntriesAreNotSortedAndKeepTheirDirection) {
    addAll({"only.jpg"});
    EXPECT_FALSE(list.SortByName());
    EXPECT_FALSE(list.NameAscending());
}

// --- Refresh --------------------------------------------------------------------------

TEST_F(ImageListTest, RefreshRereadsTheSelectedEntriesButNotTheirDate) {
    addAll({"a.jpg", "b.jpg", "c.jpg"});
    // Both files change on disk but just c.jpg is selected, so the old size in row 0 shows that
    // unselected entries are not read again.
    writeFakePicture(dir.file("a.jpg"), 800, 600, "2020:02:02 02:02:02");
    writeFakePicture(dir.file("c.jpg"), 900, 900, "2020:02:02 02:02:02");
    list.setSelection({2});
    RecordingProgress progress;
    list.RefreshSelected(progress);
    EXPECT_EQ(list.file_list_size(0), "300 x 200"); // not selected
    EXPECT_EQ(list.file_list_size(2), "900 x 900");
    EXPECT_EQ(list.ExifRecords(2).DateTime, "2020-02-02 02:02:02");
    // The date column keeps the value from the first load although the EXIF record beside it now
    // holds the new one, so the two can differ after a refresh.
    EXPECT_EQ(list.file_list_date(2), "2008-05-01 10:20:30");
    EXPECT_EQ(progress.labels, (std::vector<std::string>{kUpdatingLabel, kIdleLabel}));
    EXPECT_EQ(progress.maximum, 1);
}

// A file that can no longer be read keeps its old size, record and thumbnail and stays in the
// list. The other selected picture is still updated, so one failure does not undo or block the
// rest.
TEST_F(ImageListTest, RefreshOfADeletedFileKeepsItsEntry) {
    addAll({"a.jpg", "b.jpg"});
    const FastBitmap thumbnail = list.Thumbnails(1);
    fs::remove(dir.file("b.jpg"));
    writeFakePicture(dir.file("a.jpg"), 5, 5);
    list.SelectAll();
    RecordingProgress progress;
    list.RefreshSelected(progress);
    EXPECT_EQ(list.file_list_size(0), "5 x 5");
    EXPECT_EQ(list.file_list_size(1), "300 x 200");
    EXPECT_EQ(list.ExifRecords(1).Width, 300);
    EXPECT_EQ(list.Thumbnails(1), thumbnail);
    EXPECT_EQ(list.EntryCount(), 2);
}

// --- Settings -------------------------------------------------------------------------

TEST(SetupListSettings, KeepsTheFoldersInSectionSetup) {
    TempDir dir;
    const std::string ini = dir.file("Setup.ini");
    // Each call builds a new settings object, so values read through it must have come from disk
    // and not from the memory of the object that stored them.
    const auto open = [&] {
        return SetupListSettings(lumigraf::Settings(dir.path().string(), dir.file("user")));
    };
    SetupListSettings settings = open();
    EXPECT_EQ(settings.value(kOpenPicDir), ""); // no file yet
    settings.setValue(kOpenPicDir, "/photos/");
    settings.setValue(kDirectory, "/photos/2008");
    EXPECT_EQ(open().value(kOpenPicDir), "/photos/");
    EXPECT_EQ(open().value(kDirectory), "/photos/2008");
    // The raw text is checked too, because reading back through the same class would not reveal a
    // wrong section or key name in the file.
    const Bytes text = lumigraf::test::readBytes(ini);
    const std::string content(text.begin(), text.end());
    EXPECT_NE(content.find("[Setup]"), std::string::npos);
    EXPECT_NE(content.find("OpenPicDir=/photos/"), std::string::npos);
}

} // namespace
} // namespace lumigraf::imagelist
