#include "platform/exif/ExifOrientation.h"
#include "platform/ImageIO.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace lumigraf;
using namespace lumigraf::test;

// Every orientation a camera writes turns its picture upright: one fixture each.
TEST(ExifOrientation, EachOfTheEightTurnsThePictureUpright) {
    const Rgb upright[2][3] = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
                               {{255, 255, 255}, {0, 0, 0}, {255, 255, 0}}};
    for (int k = 1; k <= 8; ++k) {
        const Picture picture =
            loadPicture(fixture("orientation/orientation-" + std::to_string(k) + ".jpg"));
        EXPECT_EQ(exifOrientation(picture.exif), k);
        const FastBitmap shown = orientedBitmap(picture.color, exifOrientation(picture.exif));
        ASSERT_EQ(shown.width(), 48) << k;
        ASSERT_EQ(shown.height(), 32) << k;
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 3; ++column) {
                const Rgb got = pixelAt(shown, 16 * column + 8, 16 * row + 8);
                const Rgb want = upright[row][column];
                EXPECT_NEAR(got.r, want.r, 24) << "orientation " << k << " block " << row << column;
                EXPECT_NEAR(got.g, want.g, 24) << "orientation " << k << " block " << row << column;
                EXPECT_NEAR(got.b, want.b, 24) << "orientation " << k << " block " << row << column;
            }
        }
    }
}
