#include "platform/ImageIO.h"
#include "platform/exif/ExifOrientation.h"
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

// The tag is SHORT by the standard, but writers also store BYTE and LONG (and the
// signed kinds): the value is read and set upright in the width it was stored in, in
// either byte order, and nothing beside it changes.
TEST(ExifOrientation, ReadAndSetUprightWhateverItsIntegerType) {
    struct Case {
        std::uint16_t type;
        std::size_t width;
    };
    for (const bool big : {false, true}) {
        for (const Case c :
             {Case{1, 1}, Case{3, 2}, Case{4, 4}, Case{6, 1}, Case{8, 2}, Case{9, 4}}) {
            SCOPED_TRACE(std::to_string(c.type) + (big ? " MM" : " II"));
            Bytes block = {big ? std::uint8_t('M') : std::uint8_t('I'),
                           big ? std::uint8_t('M') : std::uint8_t('I')};
            const auto put = [&](std::uint32_t value, std::size_t width) {
                for (std::size_t i = 0; i < width; ++i) {
                    const std::size_t shift = 8 * (big ? width - 1 - i : i);
                    block.push_back(static_cast<std::uint8_t>(value >> shift));
                }
            };
            put(42, 2);
            put(8, 4);   // IFD0 at 8
            put(2, 2);   // two entries
            put(274, 2); // Orientation
            put(c.type, 2);
            put(1, 4);
            put(6, c.width);
            put(0, 4 - c.width);
            put(305, 2); // Software, after it: stays as it is
            put(2, 2);
            put(4, 4);
            block.insert(block.end(), {'a', 'b', 'c', 0});
            put(0, 4);
            EXPECT_EQ(exifOrientation(block), 6);
            Bytes upright = block;
            setExifOrientationUpright(upright);
            EXPECT_EQ(exifOrientation(upright), 1);
            std::size_t changed = 0;
            for (std::size_t i = 0; i < block.size(); ++i) {
                changed += block[i] != upright[i];
            }
            EXPECT_EQ(changed, 1u);
        }
    }
    EXPECT_EQ(exifOrientation(
                  Bytes{'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 1, 2, 0, 1, 0, 0, 0, 6, 0, 0, 0}),
              1); // ASCII is no integer
}
