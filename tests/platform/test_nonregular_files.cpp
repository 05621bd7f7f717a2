// A FIFO blocks whoever opens it for reading until a writer comes, which may be never.
// Every test here would hang on a reader that waits: ctest's TIMEOUT, and `timeout`
// around each command, turn that into a failure.

#include "imagelist/FolderScan.h"
#include "layers/DesignFile.h"
#include "output/PictureFiles.h"
#include "platform/Error.h"
#include "platform/ImageIO.h"
#include "platform/IniFile.h"
#include "support/CliRun.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace lumigraf;
using namespace lumigraf::test;
namespace fs = std::filesystem;

namespace {

// Status 124 when the command was still running after a minute.
CliRun cli(const std::vector<std::string>& args) {
    return runCli(args, "", 60);
}

void makeFifo(const std::string& path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

void writePicture(const std::string& path) {
    Picture picture;
    picture.color = gradientBitmap(12, 8);
    savePicture(picture, path, {});
}

// A folder with one picture, a logo and a design stamping it, and FIFOs named as a
// picture, as designs and as a logo.
struct Inputs {
    TempDir dir;
    std::string picture = dir.file("in/a.bmp");
    std::string design = dir.file("design.json");
    std::string fifoPicture = dir.file("in/pipe.jpg");
    std::string fifoJson = dir.file("pipe.json");
    std::string fifoTemplate = dir.file("pipe.wtl");
    std::string fifoLogo = dir.file("pipe-logo.png");
    std::string fifoLogoDesign = dir.file("pipe-logo.json");
    Inputs() {
        fs::create_directory(dir.file("in"));
        writePicture(picture);
        writePicture(dir.file("logo.png"));
        std::ofstream(design) << R"({"layers": [{"kind": "image", "FileName": "logo.png"}]})";
        std::ofstream(fifoLogoDesign)
            << R"({"layers": [{"kind": "image", "FileName": "pipe-logo.png"}]})";
        for (const std::string& fifo : {fifoPicture, fifoJson, fifoTemplate, fifoLogo}) {
            makeFifo(fifo);
        }
    }
};

} // namespace

TEST(NonRegularFiles, ReadersRefuseAFifoNamingIt) {
    const Inputs in;
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {in.fifoPicture, [&] { readFileBytes(in.fifoPicture); }},
        {in.fifoPicture, [&] { loadPicture(in.fifoPicture); }},
        {in.fifoPicture, [&] { loadReducedPicture(in.fifoPicture, 100, 100); }},
        {in.fifoJson, [&] { loadDesignFile(in.fifoJson); }},
        {in.fifoTemplate, [&] { loadDesignFile(in.fifoTemplate); }},
        {in.fifoTemplate, [&] { loadDesignFile(in.fifoTemplate, LayerFiles::Leave); }},
    };
    for (const auto& [path, read] : cases) {
        try {
            read();
            ADD_FAILURE() << path << " was read";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), path + ": not a regular file");
        }
    }
    // Settings read as absent.
    EXPECT_EQ(IniFile::load(in.fifoPicture).text(), "");
}

TEST(NonRegularFiles, FolderScansLeaveFifosOut) {
    const Inputs in;
    EXPECT_EQ(folderPictures(in.dir.file("in")), std::vector<std::string>{in.picture});
    EXPECT_EQ(imagelist::folderFiles(in.dir.file("in")), std::vector<std::string>{"a.bmp"});
}

TEST(NonRegularFiles, CommandsNameTheFifoInsteadOfWaiting) {
    const Inputs in;
    const std::string out = in.dir.file("out");
    const std::string rendered = in.dir.file("rendered.png");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message; // "" when the command succeeds
    };
    const auto refused = [](const std::string& path) { return path + ": not a regular file"; };
    const std::string fifoLogo = "layer 0 (image): " + refused(in.fifoLogo);
    const Case cases[] = {
        // In a folder it is left out without a word.
        {{"batch", in.design, "--to", out, in.dir.file("in")}, 0, ""},
        {{"batch", in.design, "--to", out, in.fifoPicture}, 2, refused(in.fifoPicture)},
        {{"render", in.design, in.fifoPicture, rendered}, 1, refused(in.fifoPicture)},
        {{"info", in.fifoPicture}, 1, refused(in.fifoPicture)},
        {{"batch", in.fifoJson, "--to", out, in.picture}, 2, refused(in.fifoJson)},
        {{"batch", in.fifoTemplate, "--to", out, in.picture}, 2, refused(in.fifoTemplate)},
        {{"render", in.fifoJson, in.picture, rendered}, 1, refused(in.fifoJson)},
        {{"render", in.fifoTemplate, in.picture, rendered}, 1, refused(in.fifoTemplate)},
        {{"batch", in.fifoLogoDesign, "--to", out, in.picture}, 1, fifoLogo},
        {{"render", in.fifoLogoDesign, in.picture, rendered}, 1, fifoLogo},
    };
    for (const Case& c : cases) {
        fs::remove_all(out);
        const CliRun run = cli(c.args);
        const std::string shown = c.args[0] + " " + c.args[1] + " ... " + c.args.back();
        ASSERT_NE(run.status, 124) << shown << ": still waiting after a minute";
        EXPECT_EQ(run.status, c.status) << shown << "\n" << run.err;
        if (c.message.empty()) {
            EXPECT_TRUE(fs::exists(out + "/a.jpg")) << shown << "\n" << run.err;
            continue;
        }
        EXPECT_NE(run.err.find(c.message), std::string::npos) << shown << "\n" << run.err;
        EXPECT_FALSE(fs::exists(out + "/a.jpg")) << shown;
        EXPECT_FALSE(fs::exists(rendered)) << shown;
    }
}
