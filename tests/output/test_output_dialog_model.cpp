/*
 * Checks the output dialog's model without any widgets: what it loads from and saves to the
 * settings, which option group belongs to the chosen format, and what finally reaches the picture
 * writers. Stored text enters through show(), user choices through the setters and options(), and
 * outputSettings() hands out the result, which entryWriteOptions or gifGroupWriteOptions turns
 * into writer options. Destination, folder and format are kept in the settings, while the options
 * of the groups live only as long as the model. Tests that read settings build a fresh folder for
 * each case, so no stored key carries over.
 */
#include "output/OutputDialogModel.h"
#include "platform/Error.h"
#include "platform/Settings.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace lumigraf;
using namespace lumigraf::test;

namespace {

// The order of the members matters: settings is initialised from program's path, and members are
// constructed in the order they are declared.
struct SetupFile {
    TempDir program;
    Settings settings{program.path().string(), program.file("user")};
};

// With nothing stored, the format is entry 1, JPEG, and the folder field is disabled because
// pictures go back to their own folders.
TEST(OutputDialogModel, AFreshInstallationShowsOriginalFoldersAndJpegAtFullQuality) {
    SetupFile setup;
    OutputDialogModel model;
    model.show(setup.settings);
    EXPECT_EQ(model.destination(), Destination::OriginalFolders);
    EXPECT_FALSE(model.folderEnabled());
    EXPECT_EQ(model.folder(), "");
    EXPECT_EQ(model.formatIndex(), 1);
    EXPECT_EQ(model.visibleGroup(), "jpeg_setup");
    EXPECT_EQ(model.qualityCaption(), "Quality : 100");
}

// Only the exact text "0" means the original folders. Anything else, even an empty value or a
// word, selects the target folder and is never an error, unlike the text of OutputFormat.
TEST(OutputDialogModel, OutputOptionSelectsTheDestination) {
    const struct {
        const char* stored;
        Destination expected;
    } cases[] = {
        {"0", Destination::OriginalFolders}, {"1", Destination::ToFolder},
        {"2", Destination::ToFolder},        {"", Destination::ToFolder},
        {"yes", Destination::ToFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        SetupFile setup;
        setup.settings.write(SetupKey::OutputOption, c.stored);
        OutputDialogModel model;
        model.show(setup.settings);
        EXPECT_EQ(model.destination(), c.expected);
        EXPECT_EQ(model.folderEnabled(), c.expected == Destination::ToFolder);
    }
}

// Entries 0 to 8 can be chosen in the dialog. Any other number, negative or too large, quietly
// gives entry 1; 9 counts as outside although the format table has such an entry.
TEST(OutputDialogModel, OutputFormatSelectsItsEntryAndAnOutsideNumberTheDefault) {
    const struct {
        const char* stored;
        int expected;
    } cases[] = {
        {"0", 0}, {"1", 1}, {"2", 2}, {"5", 5}, {"8", 8}, {"9", 1}, {"-1", 1}, {"123456", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        SetupFile setup;
        setup.settings.write(SetupKey::OutputFormat, c.stored);
        OutputDialogModel model;
        // Starts away from the default, so a result of 1 proves that show() set it and did not
        // merely leave the old value.
        model.setFormatIndex(7);
        model.show(setup.settings);
        EXPECT_EQ(model.formatIndex(), c.expected);
    }
}

// The whole text must be a decimal number: "1x", "2.0" and "0x3" fail although they begin with
// digits. The message names the settings file and the key, so the user can find the line to
// correct.
TEST(OutputDialogModel, AnOutputFormatThatIsNoNumberFailsNamingTheFileAndKeepsTheEntry) {
    for (const char* stored : {"", "jpeg", "1x", "2.0", "0x3"}) {
        SCOPED_TRACE(stored);
        SetupFile setup;
        setup.settings.write(SetupKey::OutputDir, "/pictures/out");
        setup.settings.write(SetupKey::OutputOption, "1");
        setup.settings.write(SetupKey::OutputFormat, stored);
        OutputDialogModel model;
        model.setFormatIndex(7);
        try {
            model.show(setup.settings);
            // This records the failure without leaving the test, so the checks after the try block
            // still run.
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(setup.settings.path()), std::string::npos);
            EXPECT_NE(std::string(e.what()).find("OutputFormat"), std::string::npos);
        }
        // The entry set before show() survives, because the error comes before a new one is
        // stored. Folder and destination are read earlier and do change, so a failed show() leaves
        // the model partly updated.
        EXPECT_EQ(model.formatIndex(), 7);
        // The keys before it were read.
        EXPECT_EQ(model.folder(), "/pictures/out");
        EXPECT_EQ(model.destination(), Destination::ToFolder);
    }
}

// The destination is stored as "1" for a folder and "0" for the original folders, and the format
// as its entry number.
TEST(OutputDialogModel, SaveWritesTheThreeKeysAndShowReadsThemBack) {
    SetupFile setup;
    OutputDialogModel model;
    model.setDestination(Destination::ToFolder);
    model.setFolder("/tmp/results");
    model.setFormatIndex(7);
    model.options().jpegQuality = 40;
    model.save(setup.settings);
    EXPECT_EQ(setup.settings.read(SetupKey::OutputDir), "/tmp/results");
    EXPECT_EQ(setup.settings.read(SetupKey::OutputOption), "1");
    EXPECT_EQ(setup.settings.read(SetupKey::OutputFormat), "7");

    // Switching back to the original folders changes only the option. The folder path stays
    // stored, and the restarted model below still offers it.
    model.setDestination(Destination::OriginalFolders);
    model.save(setup.settings);
    EXPECT_EQ(setup.settings.read(SetupKey::OutputOption), "0");

    // A new program run: the stored three come back, the quality does not.
    OutputDialogModel restarted;
    restarted.show(setup.settings);
    EXPECT_EQ(restarted.destination(), Destination::OriginalFolders);
    EXPECT_EQ(restarted.folder(), "/tmp/results");
    EXPECT_EQ(restarted.formatIndex(), 7);
    EXPECT_EQ(restarted.options().jpegQuality, 100);
}

// show() reloads the stored keys but must not reset the group options, or reopening the dialog
// would lose what was chosen earlier in the same run.
TEST(OutputDialogModel, ShowingAgainKeepsTheOptionsOfTheGroups) {
    SetupFile setup;
    OutputDialogModel model;
    model.show(setup.settings);
    model.options().jpegQuality = 55;
    model.options().tiffCompression = TiffCompression::Lzw;
    model.show(setup.settings);
    EXPECT_EQ(model.qualityCaption(), "Quality : 55");
    EXPECT_EQ(model.options().tiffCompression, TiffCompression::Lzw);
}

// The position in this array is the entry number. An empty name means that the format has no
// options to show, so every group stays hidden.
TEST(OutputDialogModel, EachEntryShowsItsOwnGroupOrNone) {
    const char* groups[] = {"",          "jpeg_setup", "bmp_setup", "tga_setup", "gif_setup",
                            "TIF_SETUP", "",           "",          "ICO_SETUP"};
    // The table also holds formats that only the command line offers, so just the entries marked
    // for the dialog are counted.
    const auto listed = std::count_if(outputFormats().begin(), outputFormats().end(),
                                      [](const OutputFormatEntry& e) { return e.inDialog; });
    // Both checks are fatal, because the loop below indexes groups by entry number and would read
    // past its end if the counts differed.
    ASSERT_EQ(static_cast<std::size_t>(listed), std::size(groups));
    ASSERT_EQ(std::size(groups), std::size_t(OutputDialogModel::kFormatCount));
    OutputDialogModel model;
    for (int i = 0; i < OutputDialogModel::kFormatCount; ++i) {
        SCOPED_TRACE(outputFormats()[std::size_t(i)].caption);
        ASSERT_TRUE(model.setFormatIndex(i));
        EXPECT_EQ(model.visibleGroup(), groups[i]);
    }
    EXPECT_FALSE(model.setFormatIndex(9)); // WebP: the command line's only
    EXPECT_FALSE(model.setFormatIndex(10));
    EXPECT_FALSE(model.setFormatIndex(-1));
    // The loop ended on entry 8, and the three refused calls have left it there.
    EXPECT_EQ(model.formatIndex(), 8);
}

// Every group's options as the dialog holds them reach the writer of its entry, and
// read back through the command line's table they give the same options.
TEST(OutputDialogModel, EachGroupsOptionsReachTheWriterOptions) {
    // One choice in the dialog and what the writer must receive for it. choose edits the model's
    // options as the widgets would; check looks at the converted result.
    struct Case {
        const char* name;
        OutputFormat format;
        std::function<void(OutputSettings&)> choose;
        std::function<void(const WriteOptions&)> check;
    };
    const Case cases[] = {
        {"jpeg quality", OutputFormat::Jpeg, [](OutputSettings& s) { s.jpegQuality = 37; },
         [](const WriteOptions& o) {
             EXPECT_EQ(o.quality, 37);
             EXPECT_TRUE(o.makerTags);
             EXPECT_TRUE(o.regenerateThumbnail);
         }},
        {"bmp b/w dithered", OutputFormat::Bmp,
         [](OutputSettings& s) { s.bmp = BmpColours::BlackWhiteDithered; },
         [](const WriteOptions& o) {
             // Both black-and-white choices are written with 1 bit per pixel; only the dithering
             // tells them apart, so it has to survive the conversion and the way back.
             EXPECT_EQ(o.bits, 1);
             EXPECT_EQ(o.dither, Dither::Stucki);
         }},
        {"bmp b/w", OutputFormat::Bmp, [](OutputSettings& s) { s.bmp = BmpColours::BlackWhite; },
         [](const WriteOptions& o) {
             EXPECT_EQ(o.bits, 1);
             EXPECT_EQ(o.dither, Dither::None);
         }},
        {"bmp 16", OutputFormat::Bmp, [](OutputSettings& s) { s.bmp = BmpColours::Colours16; },
         [](const WriteOptions& o) { EXPECT_EQ(o.bits, 4); }},
        {"bmp default", OutputFormat::Bmp, [](OutputSettings&) {},
         [](const WriteOptions& o) { EXPECT_EQ(o.bits, 24); }},
        {"tga 256 compressed", OutputFormat::Tga,
         [](OutputSettings& s) {
             s.tga = TgaColours::Colours256;
             s.tgaCompression = true;
         },
         [](const WriteOptions& o) {
             EXPECT_EQ(o.bits, 8);
             EXPECT_TRUE(o.rle);
         }},
        {"tiff monochrome zip", OutputFormat::Tiff,
         [](OutputSettings& s) {
             s.tiff = TiffColours::Monochrome;
             s.tiffCompression = TiffCompression::Zip;
         },
         [](const WriteOptions& o) {
             EXPECT_EQ(o.bits, 1);
             EXPECT_EQ(o.compression, Compression::Deflate);
         }},
        {"tiff default", OutputFormat::Tiff, [](OutputSettings&) {},
         [](const WriteOptions& o) {
             EXPECT_EQ(o.bits, 24);
             EXPECT_EQ(o.compression, Compression::None);
         }},
        {"pcx", OutputFormat::Pcx, [](OutputSettings&) {},
         [](const WriteOptions& o) { EXPECT_EQ(o.bits, 8); }},
        {"png is a palette picture", OutputFormat::Png, [](OutputSettings&) {},
         [](const WriteOptions& o) { EXPECT_EQ(o.bits, 8); }},
        {"ico 64 true colour transparent", OutputFormat::Ico,
         [](OutputSettings& s) {
             s.icoSize = 64;
             s.ico = IcoColours::TrueColour;
             s.icoTransparent = true;
             s.icoTransparentColour = {1, 2, 3};
         },
         [](const WriteOptions& o) {
             EXPECT_EQ(o.iconSize, 64);
             // True colour means 32 bits for an icon, but 24 for the BMP and TIFF defaults above.
             EXPECT_EQ(o.bits, 32);
             // Inside a lambda a fatal check leaves only the lambda. That is enough to protect the
             // dereference on the next line, and the loop goes on with the round trip.
             ASSERT_TRUE(o.transparent.has_value());
             EXPECT_EQ(*o.transparent, (Rgb{1, 2, 3}));
         }},
        {"ico default", OutputFormat::Ico, [](OutputSettings&) {},
         [](const WriteOptions& o) {
             EXPECT_EQ(o.iconSize, 32);
             EXPECT_EQ(o.bits, 8);
             EXPECT_FALSE(o.transparent.has_value());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutputDialogModel model;
        // The value of the format enum doubles as the entry number in the dialog, so the two
        // orders must stay the same.
        ASSERT_TRUE(model.setFormatIndex(static_cast<int>(c.format)));
        c.choose(model.options());
        const OutputSettings chosen = model.outputSettings();
        // The format's own extension is passed, as when the output really is of the chosen type.
        // The tests for Keep and GIF below show the case where no options come back.
        const std::string own = "." + targetExtension(c.format);
        const std::optional<WriteOptions> options = entryWriteOptions(chosen, own);
        // Must be fatal, since the value is dereferenced right after it and again for the way
        // back.
        ASSERT_TRUE(options.has_value());
        c.check(*options);

        // Starts from defaults with only the format set, so whatever matches below was either
        // carried by the writer options or never changed.
        OutputSettings back;
        back.format = c.format;
        // The format's own option list guides the reading back. Fields of other formats have to
        // stay at their defaults: the 8 bits of a PNG, for instance, must not alter the BMP, TGA
        // or TIFF choice, which is why every field is compared in every case.
        applyWriteOptions(back, *options, outputFormat(c.format).options);
        EXPECT_EQ(back.jpegQuality, chosen.jpegQuality);
        EXPECT_EQ(back.bmp, chosen.bmp);
        EXPECT_EQ(back.tga, chosen.tga);
        EXPECT_EQ(back.tgaCompression, chosen.tgaCompression);
        EXPECT_EQ(back.tiff, chosen.tiff);
        EXPECT_EQ(back.tiffCompression, chosen.tiffCompression);
        EXPECT_EQ(back.icoSize, chosen.icoSize);
        EXPECT_EQ(back.ico, chosen.ico);
        EXPECT_EQ(back.icoTransparent, chosen.icoTransparent);
    }
}

// GIF options take their own route through gifGroupWriteOptions, because entryWriteOptions returns
// nothing for this entry.
TEST(OutputDialogModel, TheGifGroupReachesTheOneFrameGifWriter) {
    OutputDialogModel model;
    model.setFormatIndex(4);
    // An untouched GIF group means 256 colours, thus 8 bits, and no transparent colour; the 16
    // colours chosen below give 4 bits.
    EXPECT_EQ(gifGroupWriteOptions(model.outputSettings()).bits, 8);
    EXPECT_FALSE(gifGroupWriteOptions(model.outputSettings()).transparent.has_value());
    model.options().gif = GifColours::Colours16;
    model.options().gifTransparent = true;
    // The chosen colour reaches the writer because the transparency box was ticked on the line
    // before.
    model.chooseSwatchColour(OutputFormat::Gif, {10, 20, 30});
    const WriteOptions options = gifGroupWriteOptions(model.outputSettings());
    EXPECT_EQ(options.bits, 4);
    EXPECT_EQ(options.transparent, (Rgb{10, 20, 30}));
    // Keep and GIF leave the writer to the output's extension.
    EXPECT_FALSE(entryWriteOptions(model.outputSettings(), ".gif").has_value());
    model.setFormatIndex(0);
    EXPECT_FALSE(entryWriteOptions(model.outputSettings(), ".jpg").has_value());
}

// The stored number picks the palette method for animations. An unknown one such as 7 falls back
// to Adapt, the same result as 0, and raises no error.
TEST(OutputDialogModel, TheAnimatedGifChoiceComesFromSetupIni) {
    const struct {
        const char* stored;
        PaletteMethod expected;
    } cases[] = {
        {"0", PaletteMethod::Adapt},
        {"1", PaletteMethod::Optimize},
        {"2", PaletteMethod::Jitter},
        {"7", PaletteMethod::Adapt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        SetupFile setup;
        setup.settings.write(SetupKey::GifAniOption, c.stored);
        OutputDialogModel model;
        model.show(setup.settings);
        EXPECT_EQ(model.outputSettings().gifAnimation, c.expected);
    }
}

// Each swatch depends on its own tick box: ticking the one for GIF leaves the icon swatch
// inactive, and a format without a swatch, such as JPEG, never reacts.
TEST(OutputDialogModel, ASwatchReactsOnlyWhileItsBoxIsTicked) {
    OutputDialogModel model;
    EXPECT_FALSE(model.swatchReacts(OutputFormat::Gif));
    EXPECT_FALSE(model.swatchReacts(OutputFormat::Ico));
    model.options().gifTransparent = true;
    EXPECT_TRUE(model.swatchReacts(OutputFormat::Gif));
    EXPECT_FALSE(model.swatchReacts(OutputFormat::Ico));
    EXPECT_FALSE(model.swatchReacts(OutputFormat::Jpeg));

    EXPECT_EQ(model.lastChosenColour(), (Rgb{255, 255, 255}));
    model.chooseSwatchColour(OutputFormat::Gif, {0, 128, 0});
    EXPECT_EQ(model.options().gifTransparentColour, (Rgb{0, 128, 0}));
    // The colour dialog starts where it was left, also for the other swatch.
    EXPECT_EQ(model.lastChosenColour(), (Rgb{0, 128, 0}));
    // The remembered colour is shared, the stored ones are not: after green was picked for GIF,
    // the icon's transparent colour is still the initial white.
    EXPECT_EQ(model.options().icoTransparentColour, (Rgb{255, 255, 255}));
}

// activate() must undo what a finished run left behind. Gauge, label and both flags are set to
// other values first, so each check fails if its reset is dropped.
TEST(OutputDialogModel, BecomingActiveRestsTheProgressAndClearsTheRunsFlags) {
    OutputDialogModel model;
    model.startProgress(5);
    model.setProgress(3);
    model.setProgressLabel("Images updating, please wait...");
    model.RunCompleted = true;
    model.OpenFolderRequested = true;
    model.activate();
    EXPECT_EQ(model.gaugeValue(), 0);
    EXPECT_EQ(model.progressLabel(), "Current Progress :");
    EXPECT_FALSE(model.RunCompleted);
    EXPECT_FALSE(model.OpenFolderRequested);
}

} // namespace
