#include "output/OutputSettings.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

using namespace lumigraf;

// The options a group is set from are the options its entry writes with: the command
// line and the output dialog read one table.
TEST(OutputSettings, AGroupSetFromWriterOptionsWritesWithThem) {
    struct Case {
        OutputFormat format;
        WriteOptions options;
        std::vector<std::string> given;
    };
    WriteOptions bw;
    bw.bits = 1;
    bw.dither = Dither::Stucki;
    WriteOptions tga;
    tga.bits = 8;
    tga.rle = true;
    WriteOptions tif;
    tif.bits = 24;
    tif.compression = Compression::Lzw;
    WriteOptions ico;
    ico.bits = 4;
    ico.iconSize = 64;
    ico.transparent = Rgb{1, 2, 3};
    WriteOptions jpeg;
    jpeg.quality = 85;
    const Case cases[] = {
        {OutputFormat::Bmp, bw, {"bits", "dither"}},
        {OutputFormat::Tga, tga, {"bits", "rle"}},
        {OutputFormat::Tiff, tif, {"bits", "compression"}},
        {OutputFormat::Ico, ico, {"bits", "icon-size", "transparent"}},
        {OutputFormat::Jpeg, jpeg, {"quality"}},
    };
    for (const Case& c : cases) {
        OutputSettings settings;
        settings.format = c.format;
        applyWriteOptions(settings, c.options, c.given);
        const std::optional<WriteOptions> back =
            entryWriteOptions(settings, "." + targetExtension(c.format));
        ASSERT_TRUE(back) << outputFormat(c.format).name;
        EXPECT_EQ(back->bits, c.format == OutputFormat::Jpeg ? 0 : c.options.bits);
        EXPECT_EQ(back->quality, c.options.quality);
        EXPECT_EQ(back->rle, c.options.rle);
        EXPECT_EQ(back->compression, c.options.compression);
        EXPECT_EQ(back->transparent, c.options.transparent);
        if (c.format == OutputFormat::Bmp) {
            EXPECT_EQ(back->dither, Dither::Stucki);
        }
        if (c.format == OutputFormat::Ico) {
            EXPECT_EQ(back->iconSize, 64);
        }
    }
}

TEST(OutputSettings, TheTableIsInListOrderAndRefusesWhatAGroupLacks) {
    const std::vector<OutputFormatEntry>& entries = outputFormats();
    ASSERT_EQ(entries.size(), 9u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(entries[i].format), i);
    }
    EXPECT_STREQ(entries[0].caption, "Keep Original Format");
    EXPECT_STREQ(entries[7].caption, "Portable Network Graphics (*.png)");
    EXPECT_EQ(targetExtension(OutputFormat::Keep), "");
    EXPECT_EQ(targetExtension(OutputFormat::Tiff), "tif");

    OutputSettings png;
    png.format = OutputFormat::Png;
    WriteOptions eight;
    eight.bits = 8;
    EXPECT_THROW(applyWriteOptions(png, eight, {"bits"}), Error);
    OutputSettings gif;
    gif.format = OutputFormat::Gif;
    WriteOptions deep;
    deep.bits = 24;
    try {
        applyWriteOptions(gif, deep, {"bits"});
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "--format gif takes --bits 1, 4, 8");
    }
}
