/*
 * Checks how options given on the command line reach the options an output entry writes with.
 * applyWriteOptions stores the named options in the settings of the chosen format, and
 * entryWriteOptions turns those settings back into write options for one target extension, so the
 * round trips here run through that pair. The format has to be set before applyWriteOptions is
 * called, because it decides which options are accepted. An option or value the format does not
 * take ends in an Error, and two of the tests compare its text word for word.
 */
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
        // Names of the options that were given, spelled as on the command line but without the
        // dashes. The quality test further down shows that a value counts as given through its
        // name in this list, not through its presence in the options.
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
    WriteOptions webp;
    webp.quality = 70;
    webp.lossless = true;
    WriteOptions avif;
    avif.quality = 55;
    const Case cases[] = {
        {OutputFormat::Bmp, bw, {"bits", "dither"}},
        {OutputFormat::Tga, tga, {"bits", "rle"}},
        {OutputFormat::Tiff, tif, {"bits", "compression"}},
        {OutputFormat::Ico, ico, {"bits", "icon-size", "transparent"}},
        {OutputFormat::Jpeg, jpeg, {"quality"}},
        {OutputFormat::Webp, webp, {"quality", "lossless"}},
        {OutputFormat::Avif, avif, {"quality"}},
    };
    for (const Case& c : cases) {
        OutputSettings settings;
        settings.format = c.format;
        applyWriteOptions(settings, c.options, c.given);
        // targetExtension returns the extension bare, while the lookup expects it with its dot, so
        // "bmp" is passed as ".bmp". An empty result means the settings do not apply to that
        // extension.
        const std::optional<WriteOptions> back =
            entryWriteOptions(settings, "." + targetExtension(c.format));
        ASSERT_TRUE(back) << outputFormat(c.format).name;
        // JPEG is expected to come back with 0 bits. WebP and AVIF set no bits in their cases, so
        // for them this compares the untouched default.
        EXPECT_EQ(back->bits, c.format == OutputFormat::Jpeg ? 0 : c.options.bits);
        EXPECT_EQ(back->quality, c.options.quality);
        // These comparisons also run for formats that lack the option. Both sides must then still
        // hold the default, so a value that leaks from one format's settings into another's is
        // noticed.
        EXPECT_EQ(back->lossless, c.options.lossless);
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

// A format's enum value doubles as its index in the table, so a new format needs its entry at the
// matching position.
TEST(OutputSettings, TheTableIsInListOrderAndRefusesWhatAGroupLacks) {
    const std::vector<OutputFormatEntry>& entries = outputFormats();
    // An ASSERT, because the checks below index up to entries[10] and must not run on a shorter
    // table.
    ASSERT_EQ(entries.size(), 11u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(entries[i].format), i);
        // The dialog lists the first nine; the last two are the command line's own.
        EXPECT_EQ(entries[i].inDialog, i < 9) << entries[i].name;
    }
    EXPECT_STREQ(entries[9].caption, "WebP Image (*.webp)");
    EXPECT_STREQ(entries[10].caption, "AV1 Image (*.avif)");
    EXPECT_EQ(targetExtension(OutputFormat::Webp), "webp");
    EXPECT_EQ(targetExtension(OutputFormat::Avif), "avif");
    EXPECT_STREQ(entries[0].caption, "Keep Original Format");
    EXPECT_STREQ(entries[7].caption, "Portable Network Graphics (*.png)");
    // Keep has an empty target extension, the same value the naming tests pass to leave a file's
    // own extension in place.
    EXPECT_EQ(targetExtension(OutputFormat::Keep), "");
    EXPECT_EQ(targetExtension(OutputFormat::Tiff), "tif");

    OutputSettings png;
    png.format = OutputFormat::Png;
    WriteOptions eight;
    eight.bits = 8;
    // PNG refuses the option itself, even with 8 bits. GIF below takes the option but limits its
    // values, so 24 is what fails there.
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

TEST(OutputSettings, WebpAndAvifTakeTheirDefaultQualityUnlessOneIsGiven) {
    struct Case {
        OutputFormat format;
        std::vector<std::string> given;
        int quality;
        bool lossless;
    };
    WriteOptions options; // quality 100, as the command line leaves it unless given
    // The options hold quality 100 in all four cases, so the number alone cannot show whether it
    // was asked for. The list of names decides: WebP gives 90 with an empty list and 100 with
    // "quality" in it.
    for (const Case& c : {Case{OutputFormat::Webp, {}, 90, false},
                          Case{OutputFormat::Webp, {"quality"}, 100, false},
                          Case{OutputFormat::Avif, {}, 80, false},
                          Case{OutputFormat::Avif, {"quality"}, 100, false}}) {
        OutputSettings settings;
        settings.format = c.format;
        settings.webpQuality = 1; // a value left from before must not survive
        settings.avifQuality = 1;
        applyWriteOptions(settings, options, c.given);
        const std::optional<WriteOptions> back =
            entryWriteOptions(settings, "." + targetExtension(c.format));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->quality, c.quality) << outputFormat(c.format).name << c.given.size();
        EXPECT_EQ(back->lossless, c.lossless);
    }
}

TEST(OutputSettings, LosslessAppliesToWebpOnly) {
    WriteOptions options;
    options.lossless = true;
    // Keep is refused as well: the chosen entry counts, not the type a source file may have.
    for (const OutputFormat format :
         {OutputFormat::Jpeg, OutputFormat::Png, OutputFormat::Avif, OutputFormat::Keep}) {
        OutputSettings settings;
        settings.format = format;
        try {
            applyWriteOptions(settings, options, {"lossless"});
            ADD_FAILURE() << outputFormat(format).name;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("--lossless does not apply to --format ") +
                                                 outputFormat(format).name);
        }
    }
    OutputSettings webp;
    webp.format = OutputFormat::Webp;
    applyWriteOptions(webp, options, {"lossless"});
    EXPECT_TRUE(webp.webpLossless);
    // The entry's branch only for its own extension.
    EXPECT_FALSE(entryWriteOptions(webp, ".png"));
}
