#include "platform/Error.h"
#include "platform/quantize/Quantize.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace lumigraf::test {
namespace {

using quantize::IndexedImage;

const std::vector<Rgb> kFive = {{255, 0, 0}, {0, 128, 0}, {10, 20, 30}, {255, 255, 255}, {7, 7, 7}};

bool contains(const std::vector<Rgb>& palette, Rgb colour) {
    return std::find(palette.begin(), palette.end(), colour) != palette.end();
}

// Every pixel of `indexed` shows the colour of `image` exactly.
void expectExact(const FastBitmap& image, const IndexedImage& indexed) {
    ASSERT_EQ(indexed.width, image.width());
    ASSERT_EQ(indexed.height, image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const auto index = indexed.indices[static_cast<std::size_t>(y * image.width() + x)];
            ASSERT_LT(index, indexed.palette.size());
            ASSERT_EQ(indexed.palette[index], pixelAt(image, x, y)) << x << "," << y;
        }
    }
}

int squaredDistance(Rgb a, Rgb b) {
    return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

FastBitmap noiseBitmap(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> channel(0, 255);
    FastBitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            setPixel(bitmap, x, y,
                     {static_cast<std::uint8_t>(channel(random)),
                      static_cast<std::uint8_t>(channel(random)),
                      static_cast<std::uint8_t>(channel(random))});
        }
    }
    return bitmap;
}

TEST(Octree, KeepsTheColoursOfAPictureWithFewColours) {
    const FastBitmap image = blockBitmap(40, 30, kFive);
    for (int limit : {5, 16, 256}) {
        const std::vector<Rgb> palette = quantize::octreePalette(image, limit);
        EXPECT_EQ(palette.size(), 5u) << limit;
        for (Rgb colour : kFive) {
            EXPECT_TRUE(contains(palette, colour)) << limit;
        }
    }
}

TEST(Octree, NeverExceedsTheLimit) {
    const FastBitmap noise = noiseBitmap(64, 64, 1);
    const FastBitmap gradient = gradientBitmap(200, 150);
    for (int limit : {1, 2, 3, 16, 100, 236, 256}) {
        EXPECT_LE(quantize::octreePalette(noise, limit).size(), static_cast<std::size_t>(limit));
        const auto palette = quantize::octreePalette(gradient, limit);
        EXPECT_LE(palette.size(), static_cast<std::size_t>(limit));
        EXPECT_GE(palette.size(), 1u);
    }
    EXPECT_THROW(quantize::octreePalette(noise, 0), Error);
    EXPECT_THROW(quantize::octreePalette(noise, 257), Error);
}

TEST(Octree, LeafColoursAreAverages) {
    // Two colours one step apart fold into their mean when only one colour is allowed.
    FastBitmap image(2, 1);
    setPixel(image, 0, 0, {100, 50, 0});
    setPixel(image, 1, 0, {102, 52, 4});
    const auto palette = quantize::octreePalette(image, 1);
    ASSERT_EQ(palette.size(), 1u);
    EXPECT_EQ(palette[0], (Rgb{101, 51, 2}));
}

TEST(Octree, AdaptiveReductionStaysCloseOnAGradient) {
    const FastBitmap image = gradientBitmap(256, 256);
    const IndexedImage indexed = quantize::reduce(image, 8, Dither::None);
    FastBitmap shown(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            setPixel(shown, x, y, indexed.palette[indexed.indices[y * image.width() + x]]);
        }
    }
    EXPECT_LT(meanDifference(image, shown), 6.0);
}

TEST(Palettes, WebPaletteHasSixLevelsPerChannel) {
    const auto& web = quantize::webPalette();
    ASSERT_EQ(web.size(), 216u);
    EXPECT_EQ(web.front(), (Rgb{0, 0, 0}));
    EXPECT_EQ(web.back(), (Rgb{255, 255, 255}));
    for (Rgb c : web) {
        for (int v : {c.r, c.g, c.b}) {
            EXPECT_EQ(v % 51, 0);
        }
    }
    EXPECT_TRUE(contains(web, {51, 153, 204}));
    std::vector<Rgb> sorted = web;
    std::sort(sorted.begin(), sorted.end(),
              [](Rgb a, Rgb b) { return std::tie(a.r, a.g, a.b) < std::tie(b.r, b.g, b.b); });
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
}

TEST(Palettes, OptimizedPaletteEndsWithTheSystemColours) {
    const auto& system = quantize::systemPalette();
    ASSERT_EQ(system.size(), 20u);
    for (Rgb c : std::vector<Rgb>{{0, 0, 0},
                                  {128, 0, 0},
                                  {192, 220, 192},
                                  {166, 202, 240},
                                  {255, 251, 240},
                                  {160, 160, 164},
                                  {0, 255, 255},
                                  {255, 255, 255}}) {
        EXPECT_TRUE(contains(system, c));
    }
    const auto rich = quantize::optimizedPalette(noiseBitmap(80, 80, 2));
    EXPECT_LE(rich.size(), 256u);
    EXPECT_GT(rich.size(), 200u);
    EXPECT_TRUE(std::equal(system.begin(), system.end(), rich.end() - 20));

    const auto few = quantize::optimizedPalette(blockBitmap(10, 10, kFive));
    EXPECT_EQ(few.size(), 25u);
    EXPECT_TRUE(std::equal(system.begin(), system.end(), few.end() - 20));
}

TEST(Mapping, NearestIsTheExactNearestColour) {
    std::vector<Rgb> palette = quantize::webPalette();
    palette.resize(200); // an irregular palette
    palette.push_back({1, 2, 3});
    struct Case {
        int width, height, step; // every step-th pixel is checked
    };
    // Sizes that pick each size of the lookup cache.
    for (Case c : {Case{40, 30, 1}, Case{120, 90, 1}, Case{513, 512, 61}}) {
        const FastBitmap image = noiseBitmap(c.width, c.height, static_cast<unsigned>(c.width));
        const IndexedImage indexed = quantize::mapNearest(image, palette);
        for (int i = 0; i < c.width * c.height; i += c.step) {
            const Rgb pixel = pixelAt(image, i % c.width, i / c.width);
            int best = 1 << 30;
            for (Rgb colour : palette) {
                best = std::min(best, squaredDistance(colour, pixel));
            }
            const Rgb chosen = palette[indexed.indices[static_cast<std::size_t>(i)]];
            ASSERT_EQ(squaredDistance(chosen, pixel), best) << c.width << " pixel " << i;
        }
    }
}

TEST(Mapping, TiesGoToTheLowerIndex) {
    FastBitmap image(1, 1);
    setPixel(image, 0, 0, {100, 100, 100});
    const IndexedImage indexed =
        quantize::mapNearest(image, {{110, 100, 100}, {90, 100, 100}, {100, 110, 100}});
    EXPECT_EQ(indexed.indices[0], 0);
}

TEST(Mapping, FewColoursMapExactlyWhateverTheDither) {
    const FastBitmap image = blockBitmap(33, 17, kFive);
    const auto palette = quantize::octreePalette(image, 256);
    expectExact(image, quantize::mapNearest(image, palette));
    expectExact(image, quantize::mapFloydSteinberg(image, palette));
    expectExact(image, quantize::mapStucki(image, palette));
    for (Dither d : {Dither::None, Dither::Default, Dither::FloydSteinberg, Dither::Stucki}) {
        expectExact(image, quantize::reduce(image, 8, d));
    }
}

TEST(Mapping, DiffusionKeepsTheMeanOfMidGrey) {
    FastBitmap grey(64, 64);
    grey.fill(128, 128, 128);
    struct Case {
        Dither dither;
        bool diffuses;
    };
    for (Case c : {Case{Dither::Stucki, true}, Case{Dither::FloydSteinberg, true},
                   Case{Dither::None, false}, Case{Dither::Default, false}}) {
        const IndexedImage indexed = quantize::reduce(grey, 1, c.dither);
        ASSERT_EQ(indexed.palette, quantize::blackWhitePalette());
        const auto white = std::count(indexed.indices.begin(), indexed.indices.end(), 1);
        if (c.diffuses) {
            EXPECT_NEAR(static_cast<double>(white) / indexed.indices.size(), 128.0 / 255, 0.01);
        } else {
            EXPECT_EQ(white, 64 * 64); // 128 is nearer white than black
        }
    }
}

TEST(Mapping, ColourJitterSpreadsErrorOverTheWebPalette) {
    // 25 sits between the web levels 0 and 51: diffusion mixes them in about 1:1.
    FastBitmap image(50, 50);
    image.fill(25, 25, 25);
    const IndexedImage indexed = quantize::reduce(image, PaletteMethod::Jitter);
    EXPECT_EQ(indexed.palette.size(), 216u);
    long sum = 0;
    for (auto i : indexed.indices) {
        sum += indexed.palette[i].g;
    }
    EXPECT_NEAR(static_cast<double>(sum) / indexed.indices.size(), 25.0, 1.0);
}

TEST(Reduce, PaletteSizesFollowTheBitDepth) {
    const FastBitmap image = noiseBitmap(50, 40, 4);
    struct Case {
        int bits;
        std::size_t maxColours;
    };
    for (Case c : {Case{1, 2}, Case{2, 4}, Case{4, 16}, Case{8, 256}}) {
        for (Dither d : {Dither::None, Dither::FloydSteinberg, Dither::Stucki}) {
            const IndexedImage indexed = quantize::reduce(image, c.bits, d);
            EXPECT_LE(indexed.palette.size(), c.maxColours) << c.bits;
            EXPECT_EQ(indexed.indices.size(), 50u * 40u);
            for (auto i : indexed.indices) {
                ASSERT_LT(i, indexed.palette.size());
            }
        }
    }
    EXPECT_THROW(quantize::reduce(image, 0, Dither::None), Error);
    EXPECT_THROW(quantize::reduce(image, 9, Dither::None), Error);
    const auto roomForOneMore = quantize::paletteForBits(image, 8, 1).size();
    EXPECT_LE(roomForOneMore, 255u);
    EXPECT_GT(roomForOneMore, 200u);
}

TEST(Reduce, PaletteMethods) {
    const FastBitmap image = noiseBitmap(40, 40, 5);
    const IndexedImage adapt = quantize::reduce(image, PaletteMethod::Adapt);
    EXPECT_LE(adapt.palette.size(), 256u);
    EXPECT_GT(adapt.palette.size(), 200u);
    const IndexedImage optimize = quantize::reduce(image, PaletteMethod::Optimize);
    EXPECT_EQ(optimize.palette, quantize::optimizedPalette(image));
    const IndexedImage jitter = quantize::reduce(image, PaletteMethod::Jitter);
    EXPECT_EQ(jitter.palette, quantize::webPalette());
}

TEST(Reduce, TinyPictures) {
    struct Size {
        int width;
        int height;
    };
    for (Size s : {Size{1, 1}, Size{1, 7}, Size{9, 1}, Size{2, 2}}) {
        const FastBitmap image = gradientBitmap(s.width, s.height);
        for (int bits : {1, 4, 8}) {
            for (Dither d : {Dither::None, Dither::FloydSteinberg, Dither::Stucki}) {
                const IndexedImage indexed = quantize::reduce(image, bits, d);
                EXPECT_EQ(indexed.indices.size(), static_cast<std::size_t>(s.width * s.height));
                if (bits == 8) {
                    expectExact(image, indexed);
                }
            }
        }
        for (PaletteMethod m :
             {PaletteMethod::Adapt, PaletteMethod::Optimize, PaletteMethod::Jitter}) {
            EXPECT_EQ(quantize::reduce(image, m).indices.size(),
                      static_cast<std::size_t>(s.width * s.height));
        }
    }
    const IndexedImage none = quantize::reduce(FastBitmap(), 8, Dither::None);
    EXPECT_TRUE(none.indices.empty());
    EXPECT_FALSE(none.palette.empty());
}

TEST(Mapping, RefusesAnEmptyOrOversizedPalette) {
    const FastBitmap image(2, 2);
    EXPECT_THROW(quantize::mapNearest(image, {}), Error);
    EXPECT_THROW(quantize::mapStucki(image, std::vector<Rgb>(257)), Error);
}

} // namespace
} // namespace lumigraf::test
