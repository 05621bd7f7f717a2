/*
 * Runs the command-line tool on files in temporary folders and checks its exit status, its output
 * text and the files it writes. Status 2 stands for a wrong command line, 1 for a run that failed
 * and 0 for success. The convert tests read the results back through the library's own loader, or
 * look at raw bytes where the encoding matters. The render tests share a fixture that writes a
 * grey picture, a logo and a JSON design, with numbers chosen so that single pixels show the order
 * of the steps.
 */
#include "platform/ImageIO.h"
#include "support/CliRun.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

using namespace lumigraf;
using namespace lumigraf::test;

namespace {

CliRun cli(const std::vector<std::string>& args) {
    return runCli(args);
}

const std::string kSample =
    std::string(LUMIGRAF_FIXTURES) + "/../../resources/samples/fallen-leaf.jpg";

} // namespace

TEST(Cli, UsageErrorsExitWithTwo) {
    // None of the files named here is created, yet the status must be 2 and not the 1 of a missing
    // input. Arguments, option values and the output's extension are therefore checked before any
    // file is opened.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"nonsense"},
        {"info"},
        {"info", "--bogus", "x.jpg"},
        {"convert", "only-one.jpg"},
        {"convert", "a.jpg", "b.png", "--quality", "0"},
        {"convert", "a.jpg", "b.png", "--quality"},
        {"convert", "a.jpg", "b.png", "--bits", "16"},
        {"convert", "a.jpg", "b.png", "--dither", "random"},
        {"convert", "a.jpg", "b.tif", "--compression", "rar"},
        {"convert", "a.jpg", "b.gif", "--transparent", "red"},
        {"convert", "a.jpg", "b.xyz"},
    };
    for (const auto& args : cases) {
        const CliRun run = cli(args);
        // The first case has no arguments, so args[0] may only be read after the empty check.
        EXPECT_EQ(run.status, 2) << (args.empty() ? "" : args[0]) << " " << run.err;
        EXPECT_FALSE(run.err.empty());
    }
}

TEST(Cli, HelpForEveryCommand) {
    for (const char* command : {"info", "convert"}) {
        const CliRun run = cli({command, "--help"});
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("Usage: lumigraf-cli"), std::string::npos);
    }
    EXPECT_EQ(cli({"--help"}).status, 0);
}

TEST(Cli, InfoPrintsOneObjectPerFileAndReportsFailures) {
    TempDir dir;
    const std::string broken = dir.file("broken.jpg");
    // The start of a JPEG file that breaks off right after its first segment announces a length of
    // 16.
    writeBytes(broken, Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 16});
    // The broken file makes the status 1, but the good one is still printed, and the error text
    // names only the broken one.
    const CliRun run = cli({"info", kSample, broken});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(broken), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(kSample), std::string::npos);
    // One line, with the fields and the EXIF values the sample carries.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    for (const char* part :
         {"\"format\":\"JPEG\"", "\"width\":1600", "\"height\":1000", "\"bits\":24", "\"frames\":1",
          "\"Artist\":\"Martin Klapetek\"", "\"DateTime\":\"2024-06-12 18:32:00\""}) {
        EXPECT_NE(run.out.find(part), std::string::npos) << part << " in " << run.out;
    }
    // Values the sample does not carry are left out.
    EXPECT_EQ(run.out.find("\"Make\""), std::string::npos);
    EXPECT_EQ(run.out.find("\"FNumber\""), std::string::npos);
}

TEST(Cli, ConvertWritesLosslessTrueColourByDefault) {
    TempDir dir;
    Picture source;
    // 33 pixels of three bytes make 99, which BMP pads to 100, so a mistake in row padding would
    // show. The two special alpha values sit at (5, 0) and, as 40 - 33 = 7, at (7, 1).
    source.color = gradientBitmap(33, 17);
    source.alpha.assign(33 * 17, 255);
    source.alpha[5] = 0;
    source.alpha[40] = 128;
    const std::string input = dir.file("in.png");
    savePicture(source, input, WriteOptions{});
    for (const char* ext : {"png", "bmp", "tif"}) {
        const std::string output = dir.file(std::string("out.") + ext);
        const CliRun run = cli({"convert", input, output});
        ASSERT_EQ(run.status, 0) << run.err;
        const Picture back = loadPicture(output);
        EXPECT_EQ(maxDifference(back.color, source.color), 0) << ext;
        // For BMP only the colours are compared, not the alpha.
        if (std::string(ext) != "bmp") {
            EXPECT_EQ(back.alpha, source.alpha) << ext;
        }
    }
}

TEST(Cli, ConvertFailureKeepsExistingOutputAndSaysWhy) {
    TempDir dir;
    const std::string output = dir.file("keep.png");
    // These bytes are no picture, so finding them unchanged shows that the failed run never
    // touched the output.
    const Bytes old = {'o', 'l', 'd'};
    writeBytes(output, old);
    const CliRun run = cli({"convert", dir.file("missing.jpg"), output});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("missing.jpg"), std::string::npos);
    EXPECT_EQ(readBytes(output), old);
}

TEST(Cli, ConvertAppliesWriterOptions) {
    TempDir dir;
    const std::string gif = dir.file("mono.gif");
    ASSERT_EQ(cli({"convert", kSample, gif, "--bits", "1", "--dither", "stucki"}).status, 0);
    const Picture back = loadPicture(gif);
    EXPECT_EQ(back.format, "GIF");
    // One bit allows two colours at most; the palette may also be smaller.
    EXPECT_LE(back.palette.size(), 2u);
    const std::string small = dir.file("small.jpg");
    const std::string large = dir.file("large.jpg");
    ASSERT_EQ(cli({"convert", kSample, small, "--quality", "20"}).status, 0);
    ASSERT_EQ(cli({"convert", kSample, large, "--quality", "95"}).status, 0);
    EXPECT_LT(readBytes(small).size(), readBytes(large).size());
}

TEST(Cli, ConvertTakesTargaAndIconOptions) {
    TempDir dir;
    const std::string tga = dir.file("packed.tga");
    ASSERT_EQ(cli({"convert", kSample, tga, "--rle"}).status, 0);
    // Byte 2 of a Targa header holds the image type.
    EXPECT_EQ(readBytes(tga)[2], 10) << "run-length true colour";
    const std::string icon = dir.file("small.ico");
    const auto run = cli({"convert", kSample, icon, "--icon-size", "16", "--bits", "8"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture back = loadPicture(icon);
    EXPECT_EQ(back.width(), 16);
    EXPECT_EQ(back.height(), 16);
    EXPECT_EQ(back.bitsPerPixel, 8);
    // 20 is a number but not an accepted size, so it is refused as a usage error just like 0 and
    // plain text.
    for (const char* size : {"20", "0", "big"}) {
        EXPECT_EQ(cli({"convert", kSample, icon, "--icon-size", size}).status, 2) << size;
    }
}

namespace {

// A grey picture with a design that stamps a red 20 x 20 logo at its top-left
// quarter, then resizes and crops.
struct RenderSetup {
    // Must stay the first member: the two paths below are initialised from it, and members are
    // initialised in the order they are declared.
    TempDir dir;
    std::string picture = dir.file("picture.bmp");
    std::string design = dir.file("design.json");

    RenderSetup(int width, int height) {
        Picture grey;
        grey.color = FastBitmap(width, height);
        grey.color.fill(100, 100, 100);
        savePicture(grey, picture, {});
        Picture logo;
        logo.color = FastBitmap(20, 20);
        // The channels go in as blue, green, red, so this is pure red.
        logo.color.fill(0, 0, 255);
        savePicture(logo, dir.file("logo.png"), {});
    }
    // The layers are pasted in as raw JSON, so several need commas between them. The stream closes
    // at the end of the statement, so the file is complete before the tool reads it, and a second
    // call replaces the design.
    void write(const std::string& layers) const {
        std::ofstream(design) << "{\"layers\": [" << layers << "]}";
    }
};

const char* kLogo =
    R"({"kind": "image", "FileName": "logo.png", "CenterX": 0.25, "CenterY": 0.25})";

} // namespace

TEST(Cli, RenderAppliesTheDesignAsABatchRunDoes) {
    // The logo's centre is at (100, 50) and moves to (200, 100) when the picture is doubled. The
    // design lists the crop before the resize, but the resize comes first: half of 800 leaves 400,
    // while cropping first would end at a width of 800.
    RenderSetup setup(400, 200);
    setup.write(std::string(kLogo) + R"(,
        {"kind": "text", "Lines": ["</%NAME*\\>"], "FontName": "Arial", "FontHeight": 30,
         "LineSpacing": 30, "TextColor": "#00FF00", "CenterY": 0.8},
        {"kind": "crop", "PercentMode": true, "LeftPercent": 0, "TopPercent": 0,
         "RightPercent": 50, "BottomPercent": 100},
        {"kind": "resize", "NewWidth": 800, "NewHeight": 400})");
    const std::string out = setup.dir.file("out.png");
    const CliRun run = cli({"render", setup.design, setup.picture, out});
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture result = loadPicture(out);
    // Resized to 800 x 400 after the logo was drawn, then the left half kept.
    ASSERT_EQ(result.width(), 400);
    ASSERT_EQ(result.height(), 400);
    EXPECT_GT(pixelAt(result.color, 200, 100).r, 240); // the logo, doubled, at (200, 100)
    EXPECT_EQ(pixelAt(result.color, 10, 10), (Rgb{100, 100, 100}));
    // The file name text lies across the crop's right edge, near the bottom.
    bool green = false;
    // The text is centred at 0.8 * 400 = 320, so rows 280 to 359 are searched. Both loops stop at
    // the first green pixel.
    for (int y = 280; y < 360 && !green; ++y) {
        for (int x = 300; x < 400 && !green; ++x) {
            green = pixelAt(result.color, x, y).g > 200;
        }
    }
    EXPECT_TRUE(green);

    // A template of the same design renders the same pixels.
    const std::string wtl = setup.dir.file("design.wtl");
    ASSERT_EQ(cli({"template", "build", setup.design, wtl}).status, 0);
    const std::string fromTemplate = setup.dir.file("template.png");
    ASSERT_EQ(cli({"render", wtl, setup.picture, fromTemplate}).status, 0);
    EXPECT_TRUE(loadPicture(fromTemplate).color == result.color);
}

TEST(Cli, RenderPreviewReducesBigPicturesAndNeverCrops) {
    RenderSetup setup(1000, 800);
    setup.write(std::string(kLogo) + R"(,
        {"kind": "crop", "PercentMode": true, "RightPercent": 50, "BottomPercent": 50})");
    const std::string out = setup.dir.file("out.bmp");
    // The preview scales 1000 x 800 by 0.8 to 800 x 640. Had the crop been applied, half of each
    // side would be missing.
    ASSERT_EQ(cli({"render", setup.design, setup.picture, out, "--preview"}).status, 0);
    const Picture result = loadPicture(out);
    EXPECT_EQ(result.width(), 800);
    EXPECT_EQ(result.height(), 640);
    // The 20-pixel logo is drawn at the preview's scale: 16 pixels.
    int red = 0;
    // Counts along the row through the logo's centre, at 0.25 * 640 = 160. The logo is centred at
    // x = 200 and 20 * 0.8 = 16 pixels wide, so the range leaves grey on both sides.
    for (int x = 180; x < 220; ++x) {
        red += pixelAt(result.color, x, 160).r > 240;
    }
    EXPECT_EQ(red, 16);
}

TEST(Cli, RenderRefusesBadDesigns) {
    RenderSetup setup(100, 100);
    const std::string out = setup.dir.file("out.png");
    // An Alpha of 300 is out of range. The message must name both the field and the design file,
    // and no output may be left behind.
    setup.write(R"({"kind": "text", "Alpha": 300})");
    CliRun run = cli({"render", setup.design, setup.picture, out});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("\"Alpha\""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("design.json"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out));

    run = cli({"render", setup.dir.file("missing.json"), setup.picture, out});
    EXPECT_EQ(run.status, 1);
    // The design still holds the bad Alpha, yet the status is 2 and not 1: the command line is
    // judged before the design is read.
    EXPECT_EQ(cli({"render", setup.design, setup.picture, setup.dir.file("out.xyz")}).status, 2);
    EXPECT_EQ(cli({"render", setup.design, setup.picture}).status, 2);
    EXPECT_EQ(cli({"render", setup.design, setup.picture, out, "--fast"}).status, 2);
}
