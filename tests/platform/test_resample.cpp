#include "platform/Error.h"
#include "platform/resample/Resample.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace lumigraf {
namespace {

using test::fixture;
using test::pixelAt;
using test::setPixel;

constexpr ResampleFilter kAllFilters[] = {ResampleFilter::Nearest, ResampleFilter::Bilinear,
                                          ResampleFilter::Box, ResampleFilter::Lanczos3,
                                          ResampleFilter::Bell};

std::string nameOf(ResampleFilter filter) {
    switch (filter) {
    case ResampleFilter::Nearest:
        return "Nearest";
    case ResampleFilter::Bilinear:
        return "Bilinear";
    case ResampleFilter::Box:
        return "Box";
    case ResampleFilter::Lanczos3:
        return "Lanczos3";
    case ResampleFilter::Bell:
        return "Bell";
    }
    return "?";
}

struct Size {
    int width;
    int height;
};

std::string describe(Size from, Size to, ResampleFilter filter) {
    return nameOf(filter) + " " + std::to_string(from.width) + "x" + std::to_string(from.height) +
           " -> " + std::to_string(to.width) + "x" + std::to_string(to.height);
}

// The fixtures are binary PPM as ImageMagick writes them: "P6\n<w> <h>\n255\n" and
// red, green, blue bytes.
FastBitmap readPpm(const std::string& path) {
    const Bytes data = test::readBytes(path);
    std::istringstream header(
        std::string(data.begin(), data.begin() + std::min<std::size_t>(data.size(), 32)));
    std::string magic;
    int width = 0;
    int height = 0;
    int maximum = 0;
    header >> magic >> width >> height >> maximum;
    const std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
    EXPECT_EQ(magic, "P6");
    EXPECT_EQ(maximum, 255);
    EXPECT_EQ(data.size(), start + 3 * static_cast<std::size_t>(width) * height);
    FastBitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p =
                data.data() + start + 3 * (static_cast<std::size_t>(y) * width + x);
            setPixel(bitmap, x, y, {p[0], p[1], p[2]});
        }
    }
    return bitmap;
}

// A deterministic picture with detail at every pixel.
FastBitmap noiseBitmap(int width, int height) {
    FastBitmap bitmap(width, height);
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.row(y);
        for (int x = 0; x < 3 * width; ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = static_cast<std::uint8_t>(state >> 24);
        }
    }
    return bitmap;
}

FastBitmap flatBitmap(int width, int height, Rgb colour) {
    FastBitmap bitmap(width, height);
    bitmap.fill(colour.b, colour.g, colour.r);
    return bitmap;
}

// --- Flat colour ---------------------------------------------------------------------

const std::pair<Size, Size> kShapes[] = {
    {{7, 5}, {3, 2}}, {{7, 5}, {23, 17}}, {{1, 1}, {5, 5}},   {{5, 1}, {2, 9}},
    {{1, 7}, {9, 2}}, {{40, 30}, {1, 1}}, {{3, 200}, {2, 7}}, {{16, 9}, {160, 1}},
};

TEST(Resample, FlatColourStaysFlatToTheEdges) {
    for (const Rgb colour : {Rgb{255, 255, 255}, Rgb{17, 200, 254}}) {
        for (const auto& [from, to] : kShapes) {
            for (const ResampleFilter filter : kAllFilters) {
                SCOPED_TRACE(describe(from, to, filter));
                const FastBitmap out = resampled(flatBitmap(from.width, from.height, colour),
                                                 to.width, to.height, filter);
                EXPECT_EQ(out, flatBitmap(to.width, to.height, colour));
            }
        }
    }
}

TEST(Resample, FlatPlaneStaysFlatToTheEdges) {
    for (const auto& [from, to] : kShapes) {
        for (const ResampleFilter filter : kAllFilters) {
            SCOPED_TRACE(describe(from, to, filter));
            const std::vector<std::uint8_t> plane(
                static_cast<std::size_t>(from.width) * from.height, 255);
            EXPECT_EQ(
                resampledPlane(plane, from.width, from.height, to.width, to.height, filter),
                std::vector<std::uint8_t>(static_cast<std::size_t>(to.width) * to.height, 255));
        }
    }
}

// --- Geometry ------------------------------------------------------------------------

TEST(Resample, SameSizeGivesTheSamePicture) {
    const FastBitmap picture = test::gradientBitmap(37, 23);
    for (const ResampleFilter filter : kAllFilters) {
        SCOPED_TRACE(nameOf(filter));
        EXPECT_EQ(resampled(picture, 37, 23, filter), picture);
    }
}

TEST(Resample, OnePixelWideStretchesByRepeating) {
    FastBitmap column(1, 6);
    FastBitmap line(6, 1);
    for (int i = 0; i < 6; ++i) {
        const Rgb colour{static_cast<std::uint8_t>(40 * i), static_cast<std::uint8_t>(250 - 30 * i),
                         static_cast<std::uint8_t>(i % 2 ? 255 : 0)};
        setPixel(column, 0, i, colour);
        setPixel(line, i, 0, colour);
    }
    for (const ResampleFilter filter : kAllFilters) {
        SCOPED_TRACE(nameOf(filter));
        const FastBitmap wide = resampled(column, 9, 6, filter);
        const FastBitmap tall = resampled(line, 6, 9, filter);
        for (int i = 0; i < 6; ++i) {
            for (int j = 0; j < 9; ++j) {
                EXPECT_EQ(pixelAt(wide, j, i), pixelAt(column, 0, i));
                EXPECT_EQ(pixelAt(tall, i, j), pixelAt(line, i, 0));
            }
        }
    }
}

TEST(Resample, NearestTakesThePixelUnderEachCentre) {
    // Every pixel names its own column and row.
    FastBitmap coordinates(13, 7);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 13; ++x) {
            setPixel(coordinates, x, y,
                     {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0});
        }
    }
    for (const Size to : {Size{5, 3}, Size{29, 11}, Size{13, 20}, Size{1, 1}, Size{26, 14}}) {
        SCOPED_TRACE(describe({13, 7}, to, ResampleFilter::Nearest));
        const FastBitmap out = resampled(coordinates, to.width, to.height, ResampleFilter::Nearest);
        for (int y = 0; y < to.height; ++y) {
            for (int x = 0; x < to.width; ++x) {
                const Rgb p = pixelAt(out, x, y);
                ASSERT_EQ(p.r, (2 * x + 1) * 13 / (2 * to.width)) << "x " << x;
                ASSERT_EQ(p.g, (2 * y + 1) * 7 / (2 * to.height)) << "y " << y;
            }
        }
    }
}

// A picture black on one half and white on the other keeps a black edge and a white
// edge: the filters neither wrap around nor pull the far side in.
TEST(Resample, EdgesDoNotWrapAround) {
    for (const bool across : {true, false}) {
        const Size from = across ? Size{40, 30} : Size{30, 40};
        FastBitmap halves(from.width, from.height);
        for (int y = 0; y < from.height; ++y) {
            for (int x = 0; x < from.width; ++x) {
                if ((across ? x : y) >= 20) {
                    setPixel(halves, x, y, {255, 255, 255});
                }
            }
        }
        for (const Size size : {Size{10, 8}, Size{100, 70}, Size{13, 30}}) {
            const Size to = across ? size : Size{size.height, size.width};
            for (const ResampleFilter filter : kAllFilters) {
                SCOPED_TRACE(describe(from, to, filter));
                const FastBitmap out = resampled(halves, to.width, to.height, filter);
                const int length = across ? to.height : to.width;
                const int last = across ? to.width - 1 : to.height - 1;
                for (int i = 0; i < length; ++i) {
                    EXPECT_EQ(across ? pixelAt(out, 0, i) : pixelAt(out, i, 0), (Rgb{0, 0, 0}));
                    EXPECT_EQ(across ? pixelAt(out, last, i) : pixelAt(out, i, last),
                              (Rgb{255, 255, 255}));
                }
            }
        }
    }
}

// --- Values --------------------------------------------------------------------------

// Reducing by whole factors, the box filter averages each block; powers of two are exact
// (halves round up), other factors within one level for the fixed-point weights.
TEST(Resample, BoxReductionAveragesBlocks) {
    struct Case {
        Size to;
        int tolerance;
    };
    const FastBitmap picture = noiseBitmap(24, 18);
    for (const Case c :
         {Case{{6, 9}, 0}, Case{{12, 18}, 0}, Case{{8, 6}, 1}, Case{{1, 1}, 1}, Case{{4, 6}, 1}}) {
        SCOPED_TRACE(describe({24, 18}, c.to, ResampleFilter::Box));
        const int bw = 24 / c.to.width;
        const int bh = 18 / c.to.height;
        const FastBitmap out = resampled(picture, c.to.width, c.to.height, ResampleFilter::Box);
        for (int y = 0; y < c.to.height; ++y) {
            for (int x = 0; x < c.to.width; ++x) {
                for (int k = 0; k < 3; ++k) {
                    int sum = 0;
                    for (int j = 0; j < bh; ++j) {
                        for (int i = 0; i < bw; ++i) {
                            sum += picture.row(y * bh + j)[3 * (x * bw + i) + k];
                        }
                    }
                    const int n = bw * bh;
                    const int average = (2 * sum + n) / (2 * n);
                    EXPECT_NEAR(out.row(y)[3 * x + k], average, c.tolerance)
                        << "pixel " << x << "," << y << " channel " << k;
                }
            }
        }
    }
}

// Lanczos rings past a hard edge, above 255 on the bright side and below 0 on the dark
// one; those values must clamp, not wrap to the other end of the range.
TEST(Resample, LanczosOvershootIsClamped) {
    FastBitmap edge(12, 12);
    std::vector<std::uint8_t> plane(12 * 12, 0);
    for (int y = 0; y < 12; ++y) {
        for (int x = 6; x < 12; ++x) {
            setPixel(edge, x, y, {255, 255, 255});
            plane[static_cast<std::size_t>(y) * 12 + x] = 255;
        }
    }
    for (const Size to : {Size{31, 31}, Size{40, 5}, Size{19, 12}}) {
        SCOPED_TRACE(describe({12, 12}, to, ResampleFilter::Lanczos3));
        const FastBitmap out = resampled(edge, to.width, to.height, ResampleFilter::Lanczos3);
        const std::vector<std::uint8_t> outPlane =
            resampledPlane(plane, 12, 12, to.width, to.height, ResampleFilter::Lanczos3);
        for (int y = 0; y < to.height; ++y) {
            for (int x = 0; x < to.width; ++x) {
                // Away from the edge only the small third lobe may show.
                const double centre = (x + 0.5) * 12.0 / to.width;
                for (const int level :
                     {int{pixelAt(out, x, y).g},
                      int{outPlane[static_cast<std::size_t>(y) * to.width + x]}}) {
                    if (centre < 5.5) {
                        EXPECT_LE(level, 16) << x << "," << y;
                    } else if (centre > 6.5) {
                        EXPECT_GE(level, 239) << x << "," << y;
                    }
                }
            }
        }
    }
}

// A grey picture gives the same result through the bitmap and the plane, which take
// different paths, and large pictures are shared among threads.
TEST(Resample, PlaneMatchesTheBitmapOfTheSameGrey) {
    const std::pair<Size, Size> cases[] = {{{37, 23}, {15, 40}},
                                           {{9, 9}, {4, 4}},
                                           {{600, 400}, {1000, 700}},
                                           {{900, 600}, {301, 199}}};
    for (const auto& [from, to] : cases) {
        const FastBitmap noise = noiseBitmap(from.width, from.height);
        std::vector<std::uint8_t> plane(static_cast<std::size_t>(from.width) * from.height);
        FastBitmap grey(from.width, from.height);
        for (int y = 0; y < from.height; ++y) {
            for (int x = 0; x < from.width; ++x) {
                const std::uint8_t v = noise.row(y)[3 * x];
                plane[static_cast<std::size_t>(y) * from.width + x] = v;
                setPixel(grey, x, y, {v, v, v});
            }
        }
        for (const ResampleFilter filter : kAllFilters) {
            SCOPED_TRACE(describe(from, to, filter));
            const FastBitmap bitmap = resampled(grey, to.width, to.height, filter);
            const std::vector<std::uint8_t> out =
                resampledPlane(plane, from.width, from.height, to.width, to.height, filter);
            int mismatches = 0;
            for (int y = 0; y < to.height; ++y) {
                for (int x = 0; x < to.width; ++x) {
                    const Rgb p = pixelAt(bitmap, x, y);
                    const std::uint8_t v = out[static_cast<std::size_t>(y) * to.width + x];
                    mismatches += p.r != v || p.g != v || p.b != v;
                }
            }
            EXPECT_EQ(mismatches, 0);
        }
    }
}

// --- Against ImageMagick -------------------------------------------------------------

// ImageMagick 6 (Q16) resizes the stored sRGB values with the same centre mapping, its
// "Lanczos" being the three-lobe sinc-windowed sinc. See fixtures/resample/README.md for
// the commands and the measured differences.
struct Reference {
    const char* expected;
    ResampleFilter filter;
    bool crop; // the source is the 48x30 region at (40, 25)
    double mean;
    int max;
};

TEST(Resample, MatchesImageMagickOnAPhotograph) {
    const FastBitmap photo = readPpm(fixture("resample/boats-128x80.ppm"));
    ASSERT_EQ(photo.width(), 128);
    FastBitmap crop(48, 30);
    photo.drawPartTo(crop, 0, 0, 48, 30, 40, 25);
    const Reference references[] = {
        {"boats-lanczos-50x31.ppm", ResampleFilter::Lanczos3, false, 0.02, 4},
        {"boats-crop-lanczos-75x47.ppm", ResampleFilter::Lanczos3, true, 0.02, 4},
        {"boats-box-50x31.ppm", ResampleFilter::Box, false, 0.04, 1},
        {"boats-crop-box-75x47.ppm", ResampleFilter::Box, true, 0.0, 0},
        {"boats-quadratic-50x31.ppm", ResampleFilter::Bell, false, 0.02, 1},
        {"boats-crop-quadratic-75x47.ppm", ResampleFilter::Bell, true, 0.02, 1},
    };
    for (const Reference& r : references) {
        SCOPED_TRACE(r.expected);
        const FastBitmap expected = readPpm(fixture(std::string("resample/") + r.expected));
        const FastBitmap out =
            resampled(r.crop ? crop : photo, expected.width(), expected.height(), r.filter);
        EXPECT_LE(test::meanDifference(out, expected), r.mean);
        EXPECT_LE(test::maxDifference(out, expected), r.max);
    }
}

// --- Refusals ------------------------------------------------------------------------

TEST(Resample, RefusesBadSizes) {
    const FastBitmap picture = test::gradientBitmap(8, 8);
    EXPECT_THROW(resampled(picture, 0, 5, ResampleFilter::Lanczos3), Error);
    EXPECT_THROW(resampled(picture, 100000, 100000, ResampleFilter::Box), Error);
    const std::vector<std::uint8_t> plane(12, 7);
    EXPECT_THROW(resampledPlane(plane, 4, 4, 8, 8, ResampleFilter::Box), Error);
    EXPECT_THROW(resampledPlane(plane, 4, 3, 8, 0, ResampleFilter::Box), Error);
    EXPECT_THROW(resampledPlane(plane, 4, 3, 8, 8, static_cast<ResampleFilter>(9)), Error);
    EXPECT_EQ(resampledPlane(plane, 4, 3, 2, 2, ResampleFilter::Lanczos3),
              std::vector<std::uint8_t>(4, 7));
}

TEST(Resample, EmptySourceGivesBlack) {
    EXPECT_EQ(resampled(FastBitmap(), 3, 2, ResampleFilter::Lanczos3), FastBitmap(3, 2));
}

} // namespace
} // namespace lumigraf
