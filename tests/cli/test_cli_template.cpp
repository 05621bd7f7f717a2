/*
 * Runs the command-line program's template commands as a user would and checks exit status, both
 * output streams and the files left behind. A JSON design goes through "build" into a binary
 * template and through "dump" back into JSON, so most checks compare one end of that circle with
 * the other. Where a template must hold something "build" would change or refuse, the test fills
 * layer objects and calls saveTemplate instead. Status 2 stands for wrong command words, 1 for a
 * design or template that cannot be used.
 */
#include "layers/FrameLayer.h"
#include "layers/ImageLayer.h"
#include "layers/SimpleLayers.h"
#include "layers/TemplateFile.h"
#include "layers/TextLayer.h"
#include "platform/ImageIO.h"
#include "support/CliRun.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

using namespace lumigraf;
using namespace lumigraf::test;

namespace {

// Binary mode keeps line ends as given. The stream is a temporary, so the file is flushed and
// closed when the statement ends, before a command started next can read it.
void spill(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

CliRun cli(const std::vector<std::string>& args) {
    return runCli(args);
}

// One layer of each of six kinds, with non-ASCII text, a relative image name and an absolute
// texture path, so one round trip passes through all of these.
const char* kDesign = R"({"layers": [
    {"kind": "text", "Lines": ["Фото: {FileName}", "摄影"], "Alpha": 160, "TextColor": "#FFFFFF",
     "Shadow": true, "CenterX": 0.9, "CenterY": 0.95},
    {"kind": "image", "FileName": "logos/mark.png", "WidthPercent": 40, "Angle": 30},
    {"kind": "frame", "TextureFile": "/srv/lumigraf/oak.jpg", "Shape": 1},
    {"kind": "crop", "PercentMode": true, "LeftPercent": 10, "RightPercent": 90},
    {"kind": "resize", "NewWidth": 1280, "NewHeight": 720, "Filter": 1},
    {"kind": "rename", "NamePattern": "Trip_###", "DigitSerial": true}
]})";

} // namespace

TEST(CliTemplate, ADumpBuildsBackToTheSameBytes) {
    TempDir dir;
    spill(dir.file("design.json"), kDesign);
    const CliRun built = cli({"template", "build", dir.file("design.json"), dir.file("one.WTL")});
    ASSERT_EQ(built.status, 0) << built.err;
    const CliRun dumped = cli({"template", "dump", dir.file("one.WTL")});
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    // The relative name was made absolute when the template was built.
    EXPECT_NE(dumped.out.find(dir.file("logos/mark.png")), std::string::npos) << dumped.out;
    EXPECT_NE(dumped.out.find("\"Lines\": [\"Фото: {FileName}\", \"摄影\"]"), std::string::npos);

    // The dump is rebuilt from another folder on purpose. Had it kept "logos/mark.png" relative,
    // the second build would resolve it under other/ and the byte comparison would fail.
    std::filesystem::create_directory(dir.path() / "other");
    spill(dir.file("other/dump.json"), dumped.out);
    const CliRun rebuilt =
        cli({"template", "build", dir.file("other/dump.json"), dir.file("two.wtl")});
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.err;
    EXPECT_EQ(readBytes(dir.file("two.wtl")), readBytes(dir.file("one.WTL")));
    EXPECT_EQ(cli({"template", "dump", dir.file("two.wtl")}).out, dumped.out);
}

// The cases cover a missing or unknown subcommand, too few or too many files, an unknown option
// and an output not named as a template. No file is created here: a missing template gives status
// 1, so getting 2 shows that the words are judged before a file is opened.
TEST(CliTemplate, BadWordsExitWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"template"},
        {"template", "show", "a.wtl"},
        {"template", "dump"},
        {"template", "dump", "a.wtl", "b.wtl"},
        {"template", "dump", "--raw", "a.wtl"},
        {"template", "build", "a.json"},
        {"template", "build", "a.json", "b.png"},
    };
    for (const auto& args : cases) {
        const CliRun run = cli(args);
        EXPECT_EQ(run.status, 2) << args.back() << " " << run.err;
        EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
    }
    // Help that was asked for goes to stdout with status 0, while the wrong calls above only point
    // to it on stderr.
    const CliRun help = cli({"template", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("lumigraf-cli template build DESIGN.json FILE.WTL"), std::string::npos);
}

TEST(CliTemplate, RefusedDesignsExitWithOneAndWriteNothing) {
    TempDir dir;
    // Has the right extension but not a template's header; the dump after the loop must refuse it
    // by its content.
    spill(dir.file("not-a-template.wtl"), "lumigraf watermark template");
    struct Case {
        std::string design;
        std::string message;
    };
    // Layers are numbered from 0 in the messages. Raw strings end at the first parenthesis
    // followed by a quote, so in the last message the parenthesis after RightDown still belongs to
    // the text.
    const Case cases[] = {
        {R"({"layers": [{"kind": "text", "Alpha": 300}]})",
         R"(layer 0 (text): "Alpha" must be 0..255, got 300)"},
        {R"({"layers": []})", "the design has no layers"},
        {R"({"layers": [{"kind": "text", "Enabled": false}]})",
         R"(layer 0 (text): a template cannot hold "Enabled": false)"},
        {R"({"layers": [{"kind": "resize", "WidthPercent": 50}]})",
         R"(layer 0 (resize): a template cannot hold "WidthPercent" or "HeightPercent")"},
        {R"({"layers": [{"kind": "text", "Anchor": "RightDown", "Margin": 0.05}]})",
         R"(layer 0 (text): a template cannot hold "Anchor" (RightDown))"},
    };
    for (const Case& c : cases) {
        spill(dir.file("design.json"), c.design);
        const CliRun run = cli({"template", "build", dir.file("design.json"), dir.file("out.wtl")});
        EXPECT_EQ(run.status, 1) << c.design;
        // The message must begin with the design's path, so that a user sees which file to
        // correct.
        EXPECT_NE(run.err.find(dir.file("design.json") + ": " + c.message), std::string::npos)
            << run.err;
        // The cases share one output name, so this has to hold in every round: a file left by one
        // case would fail the later ones too.
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.wtl")));
    }

    const CliRun wrongHeader = cli({"template", "dump", dir.file("not-a-template.wtl")});
    EXPECT_EQ(wrongHeader.status, 1);
    EXPECT_NE(
        wrongHeader.err.find("Open failed! please open the correct watermark template file(*.WTL)"),
        std::string::npos)
        << wrongHeader.err;
    // Nothing may reach stdout on failure, or a redirected dump would look like a design.
    EXPECT_TRUE(wrongHeader.out.empty());

    const CliRun missing = cli({"template", "dump", dir.file("missing.wtl")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find(dir.file("missing.wtl")), std::string::npos);

    // A failed build leaves an existing template as it was.
    spill(dir.file("kept.wtl"), "old");
    // "tex" is no layer kind, so the build fails. The old content survives only if the output is
    // left unopened until the design has been accepted.
    spill(dir.file("design.json"), "{\"layers\": [{\"kind\": \"tex\"}]}");
    EXPECT_EQ(cli({"template", "build", dir.file("design.json"), dir.file("kept.wtl")}).status, 1);
    EXPECT_EQ(slurp(dir.file("kept.wtl")), "old");
}

// A template made on another system keeps its paths through a dump and a build: they
// are moved into this system's folders only where a template is opened to be drawn.
TEST(CliTemplate, PathsOfATemplateSurviveADumpAndABuild) {
    TempDir dir;
    LayerStack stack;
    // The stack is saved directly because building it from JSON would turn "logos/mark.png" into
    // an absolute path before the test began.
    auto image = std::make_unique<TImageLayer>();
    image->FileName = "C:\\Users\\J\u00fcrgen\\Pictures\\logo.png";
    stack.push_back(std::move(image));
    auto frame = std::make_unique<TFrameLayer>();
    frame->TextureFile = "textures\\oak.jpg";
    frame->PatternFile = "\\\\server\\share\\gold.kvo";
    stack.push_back(std::move(frame));
    auto second = std::make_unique<TImageLayer>();
    second->FileName = "logos/mark.png";
    stack.push_back(std::move(second));
    saveTemplate(stack, dir.file("other.WTL"));

    const CliRun dumped = cli({"template", "dump", dir.file("other.WTL")});
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    spill(dir.file("other.json"), dumped.out);
    const CliRun built = cli({"template", "build", dir.file("other.json"), dir.file("back.WTL")});
    ASSERT_EQ(built.status, 0) << built.err;
    // The relative names are the hard part: "build" makes a hand-written "logo.png" absolute, yet
    // "logos/mark.png" must come back from a dump unchanged, so a dump has to be told apart from a
    // hand-written design.
    EXPECT_EQ(readBytes(dir.file("back.WTL")), readBytes(dir.file("other.WTL")));

    // Written by a person, a relative path is the design folder's; a Windows one is not.
    spill(dir.file("mine.json"), R"({"layers": [{"kind": "image", "FileName": "logo.png"},
        {"kind": "image", "FileName": "D:\\marks\\logo.png"}]})");
    ASSERT_EQ(cli({"template", "build", dir.file("mine.json"), dir.file("mine.WTL")}).status, 0);
    const LayerStack mine = readTemplateFile(dir.file("mine.WTL"), std::nullopt);
    // A cast to a reference throws std::bad_cast when the layer is of another type, so a wrong
    // kind fails the test instead of dereferencing null.
    EXPECT_EQ(dynamic_cast<const TImageLayer&>(*mine[0]).FileName, dir.file("logo.png"));
    EXPECT_EQ(dynamic_cast<const TImageLayer&>(*mine[1]).FileName, "D:\\marks\\logo.png");
}

// A dump is how a person finds out what a refused template holds: it shows every field,
// each value outside the editor's ranges named on stderr, while what draws or builds
// with the template goes on refusing it.
TEST(CliTemplate, ADumpShowsATemplateHoldingValuesOutsideTheControlsRanges) {
    TempDir dir;
    LayerStack stack;
    // Set on the layers and saved directly, since "build" refuses such values and could not
    // produce this template.
    auto text = std::make_unique<TTextLayer>();
    text->Lines = {"mark"};
    text->Settings.Alpha = 300;
    text->Settings.Tile = 7;
    stack.push_back(std::move(text));
    auto crop = std::make_unique<TCropLayer>();
    crop->Settings.RightPercent = 250;
    stack.push_back(std::move(crop));
    saveTemplate(stack, dir.file("odd.WTL"));

    const CliRun dumped = cli({"template", "dump", dir.file("odd.WTL")});
    // Out-of-range values are warnings for a dump: stderr names them, yet the status stays 0 and
    // stdout still holds the complete design.
    EXPECT_EQ(dumped.status, 0) << dumped.err;
    EXPECT_NE(dumped.out.find(R"("Alpha": 300)"), std::string::npos) << dumped.out;
    EXPECT_NE(dumped.out.find(R"("Tile": 7)"), std::string::npos);
    EXPECT_NE(dumped.out.find(R"("RightPercent": 250)"), std::string::npos);
    for (const char* named : {R"(layer 0 (text): "Alpha" must be 0..255, got 300)",
                              R"(layer 0 (text): "Tile" must be true or false, got 7)",
                              R"(layer 1 (crop): "RightPercent" must be 0..100, got 250)"}) {
        EXPECT_NE(dumped.err.find(dir.file("odd.WTL") + ": " + named), std::string::npos)
            << dumped.err;
    }

    // A real, readable photo, so that render and batch can fail only because of the template.
    Picture photo;
    photo.color = gradientBitmap(40, 30);
    savePicture(photo, dir.file("photo.png"), WriteOptions{});
    spill(dir.file("dump.json"), dumped.out);
    // Two commands draw with the template and the third builds from its dump, so the bad value
    // cannot slip back in by way of the JSON.
    const std::vector<std::vector<std::string>> refusing = {
        {"render", dir.file("odd.WTL"), dir.file("photo.png"), dir.file("out.png")},
        {"batch", dir.file("odd.WTL"), "--to", dir.file("out"), dir.file("photo.png")},
        {"template", "build", dir.file("dump.json"), dir.file("again.WTL")},
    };
    for (const auto& args : refusing) {
        const CliRun run = cli(args);
        EXPECT_NE(run.status, 0) << args[0];
        EXPECT_NE(run.err.find(R"("Alpha" must be 0..255, got 300)"), std::string::npos)
            << args[0] << ": " << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("again.WTL")));
}
