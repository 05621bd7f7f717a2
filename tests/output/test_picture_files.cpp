/*
 * Checks which file names count as pictures, how names are sorted, how a folder's pictures are
 * collected into a list, and how the path of an output file is put together. The folder test
 * chains two steps: folderPictures filters one folder, and addPictures merges the result into a
 * list without repeats. The naming test works on path strings alone, so its files need not exist.
 */
#include "output/OutputNaming.h"
#include "output/PictureFiles.h"
#include "platform/PictureFolder.h"
#include "support/TestSupport.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace lumigraf;
using namespace lumigraf::test;

TEST(PictureFiles, ExtensionTestTakesWholeExtensionsOnly) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"a.jpg", true},  {"A.JPEG", true},     {"scan.Tif", true}, {"x.jp", false},
        {"x.ti", false},  {"x.cur", true},      {"x.txt", false},   {"noextension", false},
        {"x.", false},    {"x.jpg.bak", false}, {"x.xcf", false},   {"x.c", false},
        {"x.webp", true},
    };
    // Letter case is ignored, and the text after the last dot has to match in full: "x.jp" is not
    // taken as the start of "jpg", and "x.jpg.bak" counts as "bak".
    for (const auto& [name, accepted] : cases) {
        EXPECT_EQ(acceptedPictureName(name), accepted) << name;
    }
}

TEST(PictureFiles, NaturalOrderAsFileManagersShowIt) {
    std::vector<std::string> names = {"img10.jpg", "IMG2.jpg", "img1.jpg", "img02.jpg",
                                      "b.jpg",     "A.jpg",    "img2.jpg"};
    // Digit runs compare as numbers, so 2 comes before 10. std::sort does not keep equal elements
    // in order, so naturalLess has to settle near ties itself: "IMG2" before "img2", and "img02"
    // after both.
    std::sort(names.begin(), names.end(), naturalLess);
    EXPECT_EQ(names, (std::vector<std::string>{"A.jpg", "b.jpg", "img1.jpg", "IMG2.jpg", "img2.jpg",
                                               "img02.jpg", "img10.jpg"}));
}

TEST(PictureFiles, FolderAddsItsOwnPicturesOnceEach) {
    TempDir dir;
    for (const char* name : {"b.png", "a.JPG", ".hidden.jpg", "notes.txt"}) {
        std::ofstream(dir.file(name)) << "x";
    }
    std::filesystem::create_directory(dir.file("sub.jpg")); // a folder, whatever its name
    // This picture must stay out of the result too, as the scan does not go down into subfolders.
    std::ofstream(dir.file("sub.jpg/c.jpg")) << "x";
    const std::vector<std::string> found = folderPictures(dir.path().string());
    EXPECT_EQ(found, (std::vector<std::string>{dir.file("a.JPG"), dir.file("b.png")}));

    // Names that differ in letter case are two files here.
    std::vector<std::string> list = {dir.file("A.jpg")};
    // The return value counts the paths newly added. A second call with the same paths adds none,
    // and "/./b.png" is recognised as the b.png already listed although the strings differ.
    EXPECT_EQ(addPictures(list, found), 2);
    EXPECT_EQ(addPictures(list, found), 0);
    EXPECT_EQ(addPictures(list, {dir.path().string() + "/./b.png"}), 0);
}

TEST(OutputNaming, PathsWithAndWithoutRenameAndTargetExtension) {
    struct Case {
        const char* source;
        Destination destination;
        const char* folder;
        // A new name replaces the file name but not the folder; nullopt keeps the source's name.
        std::optional<std::string> newName;
        // Given without a dot. Empty leaves the extension of the name as it is.
        const char* target;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"/p/IMG_01.JPEG", Destination::OriginalFolders, "", std::nullopt, "", "/p/IMG_01.JPEG"},
        {"/p/IMG_01.JPEG", Destination::OriginalFolders, "", std::nullopt, "png", "/p/IMG_01.png"},
        {"/p/a.jpg", Destination::ToFolder, "/out", std::nullopt, "", "/out/a.jpg"},
        {"/p/a.jpg", Destination::ToFolder, "/out/", std::nullopt, "tif", "/out/a.tif"},
        {"/p/a.jpg", Destination::OriginalFolders, "", "trip_005.jpg", "", "/p/trip_005.jpg"},
        {"/p/a.jpg", Destination::ToFolder, "/out", "trip_005.jpg", "bmp", "/out/trip_005.bmp"},
        // A dot in a folder name is no extension: a name without one gets the target's.
        {"/p.d/notes", Destination::OriginalFolders, "", std::nullopt, "jpg", "/p.d/notes.jpg"},
        {"/p/a.jpg", Destination::ToFolder, "/o.d", "trip", "", "/o.d/trip"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outputPathFor(c.source, c.destination, c.folder, c.newName, c.target), c.expected)
            << c.source << " " << c.target;
    }
    // The dot in the folder "/o.d" must not count, so the search is limited to the last part of
    // the path.
    EXPECT_EQ(lowerDottedExtension("/o.d/trip"), "");
    EXPECT_EQ(lowerDottedExtension("/p/IMG.JPEG"), ".jpeg");
}
