/*
 * Tests the Photoshop document reader in two ways: fixture files are compared with raw RGBA
 * references, and small documents are assembled in memory for cases the fixtures lack. For the
 * latter a test fills in a Document, adjusts its fields and passes it to build(), which writes the
 * sections in file order without checking that they agree, so broken documents can be made as
 * easily as good ones. Refusals are matched by a fragment of their message. The closing tests
 * truncate and overwrite fixtures, where a failure has to arrive as Error.
 */
#include "platform/Error.h"
#include "platform/ImageIO.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>

namespace lumigraf {
namespace {

using test::fixture;
using test::pixelAt;
using test::readBytes;

const Codec& psd() {
    return *codecForExtension("psd");
}

Bytes psdFixture(const std::string& name) {
    return readBytes(fixture("psd/" + name));
}

// Compares a picture with raw RGBA bytes made by ImageMagick. Colours are compared as
// they look, weighted by their opacity: a translucent pixel recovered from a colour
// blended with white cannot be more exact than that.
void expectPixels(const Picture& picture, const Bytes& rgba, bool withAlpha, int tolerance) {
    const int width = picture.width();
    const int height = picture.height();
    // The ASSERT checks guard the indexing below, and they leave only this function: the calling
    // test goes on after a failure.
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(width) * height * 4);
    if (withAlpha) {
        ASSERT_EQ(picture.alpha.size(), static_cast<std::size_t>(width) * height);
    } else {
        EXPECT_TRUE(picture.alpha.empty());
    }
    double worstColour = 0;
    int worstAlpha = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            const std::uint8_t* want = rgba.data() + 4 * i;
            const Rgb got = pixelAt(picture.color, x, y);
            // Without an alpha channel the pixel counts as opaque, so the reference must then hold
            // 255 in every fourth byte.
            const int alpha = withAlpha ? picture.alpha[i] : 255;
            worstAlpha = std::max(worstAlpha, std::abs(alpha - want[3]));
            const int difference = std::max(
                {std::abs(got.r - want[0]), std::abs(got.g - want[1]), std::abs(got.b - want[2])});
            // A difference of 10 at opacity 51 counts as 10 * 51 / 255 = 2, and at opacity 0
            // colour does not count at all. Alpha itself gets no tolerance.
            worstColour = std::max(worstColour, difference * want[3] / 255.0);
        }
    }
    EXPECT_LE(worstColour, tolerance);
    EXPECT_EQ(worstAlpha, 0);
}

// The bit count alone does not tell whether there is alpha: 32 stands for RGB with alpha as well
// as for CMYK, hence the separate flag.
struct CompositeCase {
    const char* file;
    const char* reference;
    int bitsPerPixel;
    bool alpha;
    int tolerance; // ImageMagick truncates where this reader rounds
};

void PrintTo(const CompositeCase& c, std::ostream* out) {
    *out << c.file;
}

// Raw and run-length files share a reference, so both ways of storing must decode to the same
// pixels. The two files with alpha get a tolerance of 2, as their colours have to be recovered
// from a blend with white.
const CompositeCase kComposites[] = {
    {"rgb-raw.psd", "photo.rgba", 24, false, 0},
    {"rgb-rle-300dpi.psd", "photo.rgba", 24, false, 0},
    {"rgb-rle.psb", "photo.rgba", 24, false, 0},
    {"layered.psd", "photo.rgba", 24, false, 0},
    {"grey-raw.psd", "grey.rgba", 8, false, 0},
    {"grey-rle.psd", "grey.rgba", 8, false, 0},
    {"indexed-raw.psd", "photo6.rgba", 8, false, 0},
    {"indexed-rle.psd", "photo6.rgba", 8, false, 0},
    {"rgb16-raw.psd", "rgb16.rgba", 48, false, 1},
    {"rgb16-rle.psd", "rgb16.rgba", 48, false, 1},
    {"rgba-rle.psd", "photo-alpha.rgba", 32, true, 2},
    {"grey-alpha-rle.psd", "grey-alpha.rgba", 16, true, 2},
    {"cmyk-rle.psd", "cmyk-rle.rgba", 32, false, 1},
};

class PsdComposite : public testing::TestWithParam<CompositeCase> {};

TEST_P(PsdComposite, MatchesImageMagick) {
    const CompositeCase& c = GetParam();
    const Bytes data = psdFixture(c.file);
    ASSERT_TRUE(psd().matches(data));
    const Picture picture = decodePicture(data, c.file);
    EXPECT_EQ(picture.format, "PSD");
    EXPECT_EQ(picture.width(), 13);
    EXPECT_EQ(picture.height(), 9);
    EXPECT_EQ(picture.bitsPerPixel, c.bitsPerPixel);
    expectPixels(picture, psdFixture(c.reference), c.alpha, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PsdComposite, testing::ValuesIn(kComposites),
                         [](const testing::TestParamInfo<CompositeCase>& info) {
                             // Test names may hold only letters, digits and underscores, and must
                             // stay unique after the replacement: "rgb-rle.psb" becomes
                             // "rgb_rle_psb".
                             std::string name = info.param.file;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char ch) {
                                     return !std::isalnum(static_cast<unsigned char>(ch));
                                 },
                                 '_');
                             return name;
                         });

TEST(Psd, ResolutionIsPixelsPerInchWhateverTheDisplayUnit) {
    const struct {
        const char* file;
        double dpi;
    } cases[] = {{"rgb-rle-300dpi.psd", 300}, {"rgb-100-per-cm.psd", 254}, {"rgb-raw.psd", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Picture picture = psd().read(psdFixture(c.file));
        EXPECT_DOUBLE_EQ(picture.xResolution, c.dpi);
        EXPECT_DOUBLE_EQ(picture.yResolution, c.dpi);
    }
}

TEST(Psd, IndexedDocumentKeepsItsPalette) {
    const Picture picture = psd().read(psdFixture("indexed-rle.psd"));
    ASSERT_FALSE(picture.palette.empty());
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Looks the colour up by value, so this proves that each pixel's colour is in the
            // palette, not that the entries keep their order.
            EXPECT_NE(std::find(picture.palette.begin(), picture.palette.end(),
                                pixelAt(picture.color, x, y)),
                      picture.palette.end());
        }
    }
}

// --- Documents built here, for what ImageMagick does not write ----------------------------

void put16(Bytes& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void put32(Bytes& out, std::uint32_t v) {
    put16(out, static_cast<int>(v >> 16));
    put16(out, static_cast<int>(v & 0xFFFF));
}

// The length counts the block alone, not its own four bytes. An empty block still writes four zero
// bytes, which build() needs to keep the sections in place.
void putBlock(Bytes& out, const Bytes& block) {
    put32(out, static_cast<std::uint32_t>(block.size()));
    out.insert(out.end(), block.begin(), block.end());
}

// The defaults describe a 2 x 2 RGB document with 8 bits a channel. The modes used below are 0
// bitmap, 1 grey, 2 indexed, 3 RGB, 7 multichannel and 9 Lab. The image data starts empty, so a
// test that wants a readable document has to fill it.
struct Document {
    int version = 1;
    int channels = 3;
    std::uint32_t width = 2;
    std::uint32_t height = 2;
    int depth = 8;
    int mode = 3;
    Bytes colourData;
    Bytes resources;
    Bytes layerSection;
    Bytes imageData; // compression word included
};

// Height goes before width. The header takes 4 + 2 + 6 + 2 + 4 + 4 + 2 + 2 = 26 bytes, so the
// colour data length sits at offset 26; with empty sections the next two lengths follow at 30 and
// 34, which withLength below relies on.
Bytes build(const Document& d) {
    Bytes out = {'8', 'B', 'P', 'S'};
    put16(out, d.version);
    out.insert(out.end(), 6, 0);
    put16(out, d.channels);
    put32(out, d.height);
    put32(out, d.width);
    put16(out, d.depth);
    put16(out, d.mode);
    putBlock(out, d.colourData);
    putBlock(out, d.resources);
    putBlock(out, d.layerSection);
    out.insert(out.end(), d.imageData.begin(), d.imageData.end());
    return out;
}

// Raw image data: every channel of the document filled with its own value.
Bytes rawChannels(const Document& d, const std::vector<std::uint8_t>& values) {
    // Channels are stored one after another, not interleaved: values 1, 2, 3 at 2 x 2 give the
    // zero compression word, then four 1s, four 2s and four 3s, 14 bytes in all. The size is read
    // from d now, so set width and height first. One byte a sample fits depth 8 only.
    Bytes out;
    put16(out, 0);
    for (std::uint8_t v : values) {
        out.insert(out.end(), static_cast<std::size_t>(d.width) * d.height, v);
    }
    return out;
}

Bytes resource(int id, const Bytes& data) {
    Bytes out = {'8', 'B', 'I', 'M'};
    put16(out, id);
    put16(out, 0); // empty name, padded
    putBlock(out, data);
    // Data of odd length gets a padding byte that the stored length leaves out: five bytes are
    // written as length 5 and take six.
    if (data.size() % 2) {
        out.push_back(0);
    }
    return out;
}

// A layer and mask section without layers whose only content is one tagged block.
Bytes taggedBlockSection(const char* key) {
    Bytes out;
    put32(out, 0); // layer info
    put32(out, 0); // global layer mask
    out.insert(out.end(), {'8', 'B', 'I', 'M'});
    out.insert(out.end(), key, key + 4);
    put32(out, 0);
    return out;
}

TEST(Psd, FourthChannelIsAlphaOnlyWhenTheDocumentSaysSo) {
    // Colour 200 composited over white with alpha 51 (20%), as Photoshop stores it.
    Document d;
    d.channels = 4;
    // The stored value is 200 * 0.2 + 255 * 0.8 = 40 + 204 = 244.
    d.imageData = rawChannels(d, {244, 244, 244, 51});

    const Picture selection = psd().read(build(d));
    EXPECT_TRUE(selection.alpha.empty()) << "a saved selection is not transparency";
    EXPECT_EQ(pixelAt(selection.color, 1, 1), (Rgb{244, 244, 244}));
    EXPECT_EQ(selection.bitsPerPixel, 24);

    // The pixels stay the same and only the block is added. The fourth channel now becomes alpha,
    // and the white is taken out again: (244 - 204) / 0.2 = 200.
    d.layerSection = taggedBlockSection("Mtrn");
    const Picture merged = psd().read(build(d));
    ASSERT_EQ(merged.alpha.size(), 4u);
    EXPECT_EQ(merged.alpha[3], 51);
    EXPECT_EQ(pixelAt(merged.color, 1, 1), (Rgb{200, 200, 200}));
    EXPECT_EQ(merged.bitsPerPixel, 32);
}

TEST(Psd, SixteenBitLayerCountMarksTransparencyToo) {
    // 16-bit documents keep their layers in an Lr16 block; -1 layers means transparency.
    Document d;
    d.channels = 2;
    d.mode = 1;
    d.depth = 16;
    // A raw compression word, then the white grey channel and an all-zero second channel, four
    // samples each.
    d.imageData = {0, 0};
    for (int channel = 0; channel < 2; ++channel) {
        for (int i = 0; i < 4; ++i) {
            put16(d.imageData, channel == 0 ? 0xFFFF : 0x0000);
        }
    }
    put32(d.layerSection, 0);
    put32(d.layerSection, 0);
    d.layerSection.insert(d.layerSection.end(), {'8', 'B', 'I', 'M', 'L', 'r', '1', '6'});
    // The block holds four bytes: 0xFFFF, which is -1 as a signed 16-bit count, and two zero bytes
    // to fill it up.
    put32(d.layerSection, 4);
    put16(d.layerSection, 0xFFFF);
    put16(d.layerSection, 0);
    const Picture picture = psd().read(build(d));
    // Alpha comes back as one byte a pixel even at depth 16, while the bit count reports the
    // stored samples, 2 * 16 = 32. Colour is not checked, as a blend at opacity 0 keeps nothing of
    // it.
    EXPECT_EQ(picture.alpha, Bytes(4, 0));
    EXPECT_EQ(picture.bitsPerPixel, 32);
}

TEST(Psd, BitmapModeSetBitsAreBlack) {
    Document d;
    d.channels = 1;
    d.mode = 0;
    d.depth = 1;
    d.width = 10; // two bytes a row
    d.height = 1;
    // After the compression word, the highest bit is the leftmost pixel: 10100000 01 gives the ten
    // pixels, and the low six bits of the second byte are padding.
    d.imageData = {0, 0, 0b1010'0000, 0b0100'0000};
    const Picture picture = psd().read(build(d));
    EXPECT_EQ(picture.bitsPerPixel, 1);
    const std::string want = "#-#------#";
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(pixelAt(picture.color, x, 0).g, want[x] == '#' ? 0 : 255) << x;
    }
}

TEST(Psd, IndexedTransparencyResource) {
    Document d;
    d.channels = 1;
    d.mode = 2;
    // The palette is planar, 256 reds, then 256 greens, then 256 blues, so byte 1 is the red of
    // entry 1.
    d.colourData.assign(768, 0);
    d.colourData[1] = 255; // entry 1 is red
    // Resource 0x0417 names entry 1 as the transparent one and 0x0416 limits the palette to two
    // entries, both as 16-bit numbers.
    d.resources = resource(0x0417, {0, 1});
    Bytes count = resource(0x0416, {0, 2});
    d.resources.insert(d.resources.end(), count.begin(), count.end());
    d.imageData = {0, 0, 0, 1, 1, 0};
    const Picture picture = psd().read(build(d));
    // The pixels are the indices 0, 1, 1, 0, so the two middle ones are transparent. They still
    // keep the colour of their entry.
    EXPECT_EQ(picture.alpha, (Bytes{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(picture.color, 1, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(picture.palette.size(), 2u);
}

// --- Damaged and hostile documents -----------------------------------------------------------

void expectError(const Bytes& data, const std::string& fragment) {
    try {
        psd().read(data);
        ADD_FAILURE() << "no error, expected \"" << fragment << "\"";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
    }
}

TEST(Psd, RefusesWhatItCannotRead) {
    // The change runs after the image data is made. For 100000 x 100000 that matters, since
    // rawChannels would otherwise try to build three channels of ten thousand million bytes each.
    const auto with = [](auto change) {
        Document d;
        d.imageData = rawChannels(d, {1, 2, 3});
        change(d);
        return build(d);
    };
    // A section length (colour data at 26, resources at 30, layers at 34) patched.
    const auto withLength = [&](std::size_t offset, std::uint32_t length) {
        Bytes data = with([](Document&) {});
        Bytes field;
        put32(field, length);
        std::copy(field.begin(), field.end(), data.begin() + static_cast<std::ptrdiff_t>(offset));
        return data;
    };
    // Most cases alter one thing in a small RGB document. Cutting the image data to 10 bytes
    // leaves the compression word and 8 of the 12 samples. The length 0xFFFFFFFF also catches sums
    // done in 32 bits: 34 + 0xFFFFFFFF would wrap round to 33 and seem to lie within the file.
    const struct {
        const char* what;
        Bytes data;
        const char* message;
    } cases[] = {
        {"version 3", with([](Document& d) { d.version = 3; }), "version 3"},
        {"no channels", with([](Document& d) { d.channels = 0; }), "channel count 0"},
        {"57 channels", with([](Document& d) { d.channels = 57; }), "channel count 57"},
        {"RGB in two channels", with([](Document& d) { d.channels = 2; }), "too few channels"},
        {"32-bit", with([](Document& d) { d.depth = 32; }), "bit depth 32"},
        {"Lab", with([](Document& d) { d.mode = 9; }), "colour mode Lab"},
        {"multichannel", with([](Document& d) { d.mode = 7; }), "colour mode multichannel"},
        {"zero width", with([](Document& d) { d.width = 0; }), "no pixels"},
        {"100000 x 100000", with([](Document& d) { d.width = d.height = 100000; }), "too large"},
        {"indexed without palette", with([](Document& d) {
             d.mode = 2;
             d.channels = 1;
         }),
         "palette is missing"},
        {"ZIP", with([](Document& d) { d.imageData[1] = 2; }), "ZIP"},
        {"compression 9", with([](Document& d) { d.imageData[1] = 9; }), "compression 9"},
        {"no image data", with([](Document& d) { d.imageData.clear(); }), "no composite"},
        {"composite left out", with([](Document& d) {
             // The raw image data is still complete here, so the refusal has to come from this
             // resource.
             d.resources = resource(0x0421, {0, 0, 0, 1, 0});
         }),
         "without a composite"},
        {"short raw data", with([](Document& d) { d.imageData.resize(10); }), "truncated"},
        {"layer section past the end", withLength(34, 0x7FFFFFFF), "truncated"},
        {"resources past the end", withLength(30, 0xFFFFFFFF), "truncated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectError(c.data, c.message);
    }
}

TEST(Psd, HugeRunLengthDocumentIsRefusedBeforeAllocating) {
    // 16000 x 16000 passes the size limit; its run-length table must then be in the file.
    Document d;
    // Three channels of 16000 rows need 48000 row counts of two bytes, 96000 bytes, but only 1000
    // follow the compression word. The pixels would take 768 million bytes.
    d.width = d.height = 16000;
    d.imageData = {0, 1};
    d.imageData.insert(d.imageData.end(), 1000, 0x40);
    expectError(build(d), "truncated");
}

TEST(Psd, RunLengthCountsPastTheEndAreRefused) {
    Document d;
    d.imageData = {0, 1};
    // Three channels of two rows make six counts. The table is complete, but none of the 60000
    // bytes promised for each row exist.
    for (int row = 0; row < 6; ++row) {
        put16(d.imageData, 60000);
    }
    expectError(build(d), "truncated");
}

TEST(Psd, CorruptRunsAreRefused) {
    // A control byte n up to 0x7F is followed by n + 1 literal bytes, one above 0x80 repeats the
    // next byte 257 - n times, and 0x80 does nothing. So 0x05 wants six bytes and finds two, 0xFF
    // after the literal 7 lacks the byte to repeat, and two 0x80 yield no pixels.
    const struct {
        const char* what;
        Bytes row; // each of the six rows (3 channels x 2 rows of 2 pixels)
        const char* message;
    } cases[] = {
        {"literal longer than its row's data", {0x05, 1, 2}, "corrupt"},
        {"run without its byte", {0x00, 7, 0xFF}, "corrupt"},
        {"row too short", {0x80, 0x80}, "corrupt"},
        {"count below two bytes", {0xFF}, "corrupt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Document d;
        d.imageData = {0, 1};
        // The counts of all rows come before the data of the first one, so the two loops cannot be
        // merged.
        for (int row = 0; row < 6; ++row) {
            put16(d.imageData, static_cast<int>(c.row.size()));
        }
        for (int row = 0; row < 6; ++row) {
            d.imageData.insert(d.imageData.end(), c.row.begin(), c.row.end());
        }
        expectError(build(d), c.message);
    }
}

TEST(Psd, LongerRunsThanTheRowAreCut) {
    Document d;
    d.imageData = {0, 1};
    const Bytes row = {0xF0, 9}; // 17 copies of 9 for a row of 2
    for (int r = 0; r < 6; ++r) {
        put16(d.imageData, 2);
    }
    for (int r = 0; r < 6; ++r) {
        d.imageData.insert(d.imageData.end(), row.begin(), row.end());
    }
    // Pixel (1, 1) is the last one in each channel, so this also shows that the 15 surplus copies
    // do not spill into later rows or channels.
    EXPECT_EQ(pixelAt(psd().read(build(d)).color, 1, 1), (Rgb{9, 9, 9}));
}

// Chosen to cover raw and run-length data, alpha, a palette, 16-bit samples, CMYK and the PSB
// variant. Files added here must end with their last byte of image data, or the truncation test
// fails.
const char* const kDamageSources[] = {"rgb-rle-300dpi.psd", "rgba-rle.psd", "indexed-raw.psd",
                                      "rgb16-raw.psd",      "rgb-rle.psb",  "cmyk-rle.psd"};

TEST(Psd, EveryTruncationIsAnError) {
    for (const char* name : kDamageSources) {
        SCOPED_TRACE(name);
        const Bytes whole = psdFixture(name);
        for (std::size_t size = 0; size < whole.size(); ++size) {
            EXPECT_THROW(psd().read(ByteView(whole).first(size)), Error) << size << " bytes";
        }
    }
}

TEST(Psd, DamagedBytesGiveAPictureOrAnError) {
    // The fixed seed repeats the same damage on every run, as long as the list of files and the
    // number of rounds stay the same.
    std::mt19937 random(20240611);
    for (const char* name : kDamageSources) {
        SCOPED_TRACE(name);
        const Bytes whole = psdFixture(name);
        for (int round = 0; round < 300; ++round) {
            Bytes damaged = whole;
            // Rounds cycle through one to four overwritten bytes: round 0 changes one, round 3
            // four and round 4 one again. Two hits may fall on the same byte.
            for (int hits = 1 + round % 4; hits > 0; --hits) {
                damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
            }
            try {
                const Picture picture = psd().read(damaged);
                EXPECT_FALSE(picture.color.empty());
            } catch (const Error&) {
            }
        }
    }
}

} // namespace
} // namespace lumigraf
