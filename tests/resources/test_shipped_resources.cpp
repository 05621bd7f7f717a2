// The frame textures and patterns copied beside the programs, checked as the editor
// will load them: every ".kvo" file of "pattern" and every file of "Texture".
#include "platform/ImageIO.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace lumigraf::test {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kAtLeast = 12;

// The programs' own folder, where the build puts the resource folders as an
// installation does; the tests are built into it too.
fs::path programFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

std::vector<std::string> shipped(const std::string& folder, bool patternsOnly) {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(programFolder() / folder, error)) {
        if (entry.is_directory()) {
            continue;
        }
        if (!patternsOnly || extensionOf(entry.path().string()) == "kvo") {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string caseName(const testing::TestParamInfo<std::string>& info) {
    std::string name = fs::path(info.param).stem().string();
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

int alphaAt(const Picture& picture, int x, int y) {
    return picture.alpha[std::size_t(y) * picture.width() + x];
}

// Largest alpha in the rectangle [x0, x1) x [y0, y1).
int maxAlpha(const Picture& picture, int x0, int y0, int x1, int y1) {
    int most = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            most = std::max(most, alphaAt(picture, x, y));
        }
    }
    return most;
}

// Mean channel difference between column (or row) a and b of the bitmap.
double lineDifference(const FastBitmap& bitmap, int a, int b, bool columns) {
    const int length = columns ? bitmap.height() : bitmap.width();
    double sum = 0;
    for (int i = 0; i < length; ++i) {
        const Rgb p = columns ? pixelAt(bitmap, a, i) : pixelAt(bitmap, i, a);
        const Rgb q = columns ? pixelAt(bitmap, b, i) : pixelAt(bitmap, i, b);
        sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
    }
    return sum / (3.0 * length);
}

struct Seam {
    double wrap;    // between the last and the first column (row)
    double largest; // the largest between neighbouring columns (rows) inside
};

Seam seam(const FastBitmap& bitmap, bool columns) {
    const int count = columns ? bitmap.width() : bitmap.height();
    double largest = 0;
    for (int i = 0; i + 1 < count; ++i) {
        largest = std::max(largest, lineDifference(bitmap, i, i + 1, columns));
    }
    return {lineDifference(bitmap, count - 1, 0, columns), largest};
}

// A texture tiles when the step across the wrap is no larger than the steps inside
// it. Sparse features (a vein along one row, the gap between two threads) make single
// steps stand out, so the wrap is held to the largest, with a little room for the
// JPEG block edge it always falls on.
bool tiles(const Seam& s) {
    return s.wrap <= s.largest * 1.1 + 1.0;
}

TEST(ShippedResources, BothCollectionsAreThereBesideThePrograms) {
    EXPECT_GE(shipped("pattern", true).size(), kAtLeast) << programFolder() / "pattern";
    EXPECT_GE(shipped("Texture", false).size(), kAtLeast) << programFolder() / "Texture";
}

TEST(ShippedResources, SeamMeasureFindsAPictureThatDoesNotTile) {
    const FastBitmap ramp = gradientBitmap(256, 256);
    EXPECT_FALSE(tiles(seam(ramp, true)));
    EXPECT_FALSE(tiles(seam(ramp, false)));
}

class ShippedPattern : public testing::TestWithParam<std::string> {};

TEST_P(ShippedPattern, LoadsWithAlphaOpenInTheMiddleAndDrawnAlongEverySide) {
    const Picture picture = loadPicture(GetParam());
    EXPECT_EQ(picture.bitsPerPixel, 32);
    ASSERT_TRUE(picture.hasAlpha());
    const int w = picture.width();
    const int h = picture.height();
    EXPECT_GE(w, 1200);
    EXPECT_GE(h, 900);
    EXPECT_EQ(maxAlpha(picture, w * 3 / 10, h * 3 / 10, w * 7 / 10, h * 7 / 10), 0)
        << "the middle of the picture must show through";
    const int bandX = w * 6 / 100;
    const int bandY = h * 6 / 100;
    EXPECT_GE(maxAlpha(picture, 0, 0, w, bandY), 128) << "top";
    EXPECT_GE(maxAlpha(picture, 0, h - bandY, w, h), 128) << "bottom";
    EXPECT_GE(maxAlpha(picture, 0, 0, bandX, h), 128) << "left";
    EXPECT_GE(maxAlpha(picture, w - bandX, 0, w, h), 128) << "right";
}

INSTANTIATE_TEST_SUITE_P(Patterns, ShippedPattern, testing::ValuesIn(shipped("pattern", true)),
                         caseName);

class ShippedTexture : public testing::TestWithParam<std::string> {};

TEST_P(ShippedTexture, LoadsSquareAndTilesWithoutASeam) {
    const Picture picture = loadPicture(GetParam());
    EXPECT_EQ(picture.width(), picture.height());
    EXPECT_GE(picture.width(), 256);
    EXPECT_LE(picture.width(), 512);
    for (const bool columns : {true, false}) {
        const Seam s = seam(picture.color, columns);
        EXPECT_TRUE(tiles(s)) << (columns ? "left to right" : "top to bottom") << ": wrap "
                              << s.wrap << ", largest inside " << s.largest;
    }
}

INSTANTIATE_TEST_SUITE_P(Textures, ShippedTexture, testing::ValuesIn(shipped("Texture", false)),
                         caseName);

} // namespace
} // namespace lumigraf::test
