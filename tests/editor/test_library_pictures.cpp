// The library's ready-made watermark pictures, drawn by the build into the programs'
// folder, loaded one by one as the image panel loads a chosen watermark.
#include "EditorTestSupport.h"
#include "editor/panels/ImagePanelModel.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>

namespace lumigraf::editor::test {
namespace {

namespace fs = std::filesystem;

constexpr int kLongSideMin = 300;
constexpr int kLongSideMax = 800;
constexpr std::size_t kAtLeast = 8;
// A picture must show something: this share of it at least half opaque.
constexpr double kLeastCover = 0.05;

const std::string kCategories[] = {"Protection", "Business", "Love", "Festival", "Icon",
                                   "Feature",    "Digital",  "Cute", "Life"};

fs::path libraryFolder() {
    return fs::path(LUMIGRAF_LIBRARY_FOLDER);
}

// Every file of the category's folder, as the library lists it, in name order.
std::vector<fs::path> filesOf(const std::string& category) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(libraryFolder() / category, error)) {
        if (!entry.is_directory()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

struct Coverage {
    long transparent = 0;
    long opaque = 0;
    long mostlyOpaque = 0;
};

Coverage coverageOf(const FastBitmap& mask) {
    Coverage coverage;
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            const int alpha = pixelAt(mask, x, y).r;
            coverage.transparent += alpha == 0;
            coverage.opaque += alpha == 255;
            coverage.mostlyOpaque += alpha >= 128;
        }
    }
    return coverage;
}

// The image panel over an editor, Setup.ini in the test's own folder.
class LibraryPicturesTest : public EditorTest, public testing::WithParamInterface<std::string> {
protected:
    LibraryPicturesTest()
        : setup(dir.path().string() + "/app/", dir.path().string() + "/user/"),
          image(model, setup) {
        fs::create_directories(dir.path() / "app");
    }

    Settings setup;
    ImagePanelModel image;
};

TEST_P(LibraryPicturesTest, EveryPictureLoadsAsAWatermarkWithSoftTransparentEdges) {
    const std::vector<fs::path> files = filesOf(GetParam());
    EXPECT_GE(files.size(), kAtLeast) << (libraryFolder() / GetParam());
    const std::regex fileName("[a-z0-9]+(-[a-z0-9]+)*\\.png");
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        EXPECT_TRUE(std::regex_match(file.filename().string(), fileName));
        ASSERT_TRUE(image.LoadVudizivodImage(file.string()));
        const FastBitmap& picture = model.PanelOriginalPicture();
        const FastBitmap& mask = model.PanelOriginalMask();
        ASSERT_EQ(mask.width(), picture.width());
        ASSERT_EQ(mask.height(), picture.height());
        const int longSide = std::max(picture.width(), picture.height());
        EXPECT_GE(longSide, kLongSideMin);
        EXPECT_LE(longSide, kLongSideMax);
        const Coverage coverage = coverageOf(mask);
        EXPECT_GT(coverage.transparent, 0) << "no transparent pixel";
        EXPECT_GT(coverage.opaque, 0) << "no opaque pixel";
        EXPECT_GE(double(coverage.mostlyOpaque) / (double(mask.width()) * mask.height()),
                  kLeastCover);
        // Drawn clear of its edges: a mark laid on a photograph has no hard border.
        const int right = mask.width() - 1;
        const int bottom = mask.height() - 1;
        for (const auto& [x, y] : {std::pair{0, 0}, {right, 0}, {0, bottom}, {right, bottom}}) {
            EXPECT_EQ(pixelAt(mask, x, y).r, 0) << "corner " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Library, LibraryPicturesTest, testing::ValuesIn(kCategories),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// The file names are the pictures' accessible names in the library: one name, one
// picture, across all categories.
TEST(LibraryPictures, NamesAreUniqueAcrossCategories) {
    std::set<std::string> names;
    std::size_t count = 0;
    for (const std::string& category : kCategories) {
        for (const fs::path& file : filesOf(category)) {
            EXPECT_TRUE(names.insert(file.stem().string()).second) << file;
            ++count;
        }
    }
    EXPECT_GE(count, kAtLeast * std::size(kCategories));
}

// "User" holds the user's own pictures: the program makes it, the build does not.
TEST(LibraryPictures, ShipsExactlyTheNineCategoryFolders) {
    std::set<std::string> folders;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(libraryFolder(), error)) {
        if (entry.is_directory() && entry.path().filename() != "User") {
            folders.insert(entry.path().filename().string());
        }
    }
    EXPECT_EQ(folders, std::set<std::string>(std::begin(kCategories), std::end(kCategories)));
}

} // namespace
} // namespace lumigraf::editor::test
