/*
 * Checks how the batch and convert commands read and write WebP: lossy or lossless coding, refused
 * options, orientation, metadata and animation. Batch tests use a Folder, whose design only
 * renames, so a difference between source and result comes from decoding and encoding and the
 * first output is called n00. Results are read back through loadPicture, through the file's own
 * chunks or, where an independent reader matters, through ImageMagick's identify; tests that need
 * that tool are skipped without it.
 */
#include "platform/ImageIO.h"
#include "platform/exif/ExifOrientation.h"
#include "support/CliRun.h"
#include "support/TestSupport.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace lumigraf;
using namespace lumigraf::test;
namespace fs = std::filesystem;

namespace {

// Puts the command word ahead of its arguments, so that a test can assemble the options separately
// and append the case's own.
CliRun run(const std::string& command, const std::vector<std::string>& args) {
    std::vector<std::string> words{command};
    words.insert(words.end(), args.begin(), args.end());
    return runCli(words, "", 120);
}

// A design that leaves the pixels alone: only the names change (n00, n01, ...).
const char* kRenameOnly =
    R"({"layers": [{"kind": "rename", "NamePattern": "n##", "DigitSerial": true, "Step": 1}]})";

// Members are initialised in the order they are declared, so dir must stay above design, which
// calls it. Only the input folder is created; tests that pass "--to" leave creating "out" to the
// batch.
struct Folder {
    TempDir dir;
    std::string design = dir.file("design.json");
    Folder() {
        std::ofstream(design) << kRenameOnly;
        fs::create_directory(dir.file("in"));
    }
    std::string in(const std::string& name) const { return dir.file("in/" + name); }
    std::string out(const std::string& name) const { return dir.file("out/" + name); }
};

// The image chunk of a simple WebP file: "VP8L" lossless, "VP8 " lossy, "VP8X" for
// one with metadata or alpha in the extended layout.
std::string firstChunk(const std::string& path) {
    // A WebP file opens with 12 bytes: "RIFF", a four-byte size and "WEBP". The first chunk's name
    // therefore fills bytes 12 to 15, and a file shorter than 16 bytes gives an empty string.
    const Bytes data = readBytes(path);
    return data.size() >= 16 ? std::string(data.begin() + 12, data.begin() + 16) : "";
}

// Whether a WebP file holds a lossless picture, whatever its layout.
bool holdsLossless(const std::string& path) {
    const Bytes data = readBytes(path);
    // Walks the chunks from the first one. The condition keeps a chunk's name and size, 8 bytes
    // together, inside the data before they are read.
    for (std::size_t at = 12; at + 8 <= data.size();) {
        if (std::memcmp(data.data() + at, "VP8L", 4) == 0) {
            return true;
        }
        if (std::memcmp(data.data() + at, "VP8 ", 4) == 0) {
            return false;
        }
        // The size is little-endian. The top byte is widened before its shift, because shifting it
        // by 24 as an int could reach the sign bit.
        const std::size_t size = data[at + 4] | (data[at + 5] << 8) | (data[at + 6] << 16) |
                                 (std::size_t(data[at + 7]) << 24);
        // Chunks are padded to an even length that their size does not count: a size of 5 moves on
        // by 8 + 5 + 1 = 14. A VP8X chunk at 12 with its 10 bytes leads to the next chunk at 30.
        at += 8 + size + (size & 1);
    }
    // Also the answer when no picture chunk is found at the top level.
    return false;
}

TEST(CliWebp, BatchWritesWebpThatOtherProgramsRead) {
    if (!haveTool("identify")) {
        GTEST_SKIP() << "ImageMagick is not installed";
    }
    struct Case {
        std::vector<std::string> options;
        bool lossless;
        double meanLimit;
    };
    // The allowed mean difference grows as quality falls, and is zero for lossless, where the
    // pixels are also compared exactly.
    for (const Case& c : {Case{{}, false, 3.0}, Case{{"--lossless"}, true, 0.0},
                          Case{{"--quality", "30"}, false, 8.0}}) {
        // A new folder for each case, so that n00.webp cannot be left over from the case before.
        Folder f;
        Picture source;
        source.color = smoothColours(40, 30);
        savePicture(source, f.in("photo.png"), {});
        std::vector<std::string> args{f.design, "--format", "webp", "--to", f.dir.file("out")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(f.in("photo.png"));
        const CliRun batch = run("batch", args);
        const std::string name = c.options.empty() ? "default" : c.options.front();
        ASSERT_EQ(batch.status, 0) << name << ": " << batch.err;
        ASSERT_TRUE(fs::exists(f.out("n00.webp"))) << name;
        EXPECT_EQ(identify(f.out("n00.webp"), "%m %w %h"), "WEBP 40 30") << name;
        // The source has neither alpha nor metadata, so the simple layout is expected, with the
        // picture's chunk first. The lossy name ends in a space, as chunk names have four
        // characters.
        EXPECT_EQ(firstChunk(f.out("n00.webp")), c.lossless ? "VP8L" : "VP8 ") << name;
        const Picture back = loadPicture(f.out("n00.webp"));
        EXPECT_LE(meanDifference(back.color, source.color), c.meanLimit) << name;
        if (c.lossless) {
            EXPECT_TRUE(back.color == source.color) << name;
        }
    }
}

TEST(CliWebp, OptionsAWebpOutputDoesNotTakeAreRefused) {
    Folder f;
    Picture source;
    source.color = gradientBitmap(8, 8);
    // A valid picture, so that a refusal can come only from the options.
    savePicture(source, f.in("a.png"), {});
    struct Case {
        std::vector<std::string> options;
        const char* message;
    };
    // The second case names no format, yet its message speaks of jpg, which pins the batch's
    // default. The last shows that format names are case-sensitive.
    for (const Case& c : {Case{{"--format", "jpg", "--lossless"}, "--lossless does not apply"},
                          Case{{"--lossless"}, "--lossless does not apply to --format jpg"},
                          Case{{"--format", "avif", "--lossless"}, "--format avif"},
                          Case{{"--format", "webp", "--bits", "8"}, "--bits does not apply"},
                          Case{{"--format", "webp", "--quality", "0"}, "from 1 to 100"},
                          Case{{"--format", "webp", "--rle"}, "--rle does not apply"},
                          Case{{"--format", "WebP"}, "--format takes"}}) {
        std::vector<std::string> args{f.design};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(f.in("a.png"));
        const CliRun batch = run("batch", args);
        EXPECT_EQ(batch.status, 2) << c.message;
        EXPECT_NE(batch.err.find(c.message), std::string::npos) << batch.err;
    }
    // No "--to" was given, so these look beside the source for output from a refused run.
    EXPECT_FALSE(fs::exists(f.in("n00.webp")));
    EXPECT_FALSE(fs::exists(f.in("n00.jpg")));
}

TEST(CliWebp, HelpNamesTheNewFormatsAndOption) {
    const CliRun help = run("batch", {"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* word : {"webp", "avif", "--lossless"}) {
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    }
    EXPECT_NE(run("convert", {"--help"}).out.find("--lossless"), std::string::npos);
}

TEST(CliWebp, OrientationSixComesOutUpright) {
    // Stored 12 x 8 (a still) or 6 x 4 (two frames), red on the left and another colour
    // on the right, with EXIF Orientation 6 added by exiftool.
    struct Case {
        const char* source;
        const char* format;
        const char* output;
        // Orientation 6 means a quarter turn clockwise for display, so the result's width is this
        // height and the other way round.
        int width; // as stored
        int height;
    };
    for (const Case& c : {Case{"orient6.webp", "png", "n00.png", 12, 8},
                          Case{"orient6.webp", "keep", "n00.webp", 12, 8},
                          Case{"anim-orient6.webp", "gif", "n00.gif", 6, 4}}) {
        Folder f;
        fs::copy_file(fixture(std::string("webp/") + c.source), f.in("turned.webp"));
        const CliRun batch = run("batch", {f.design, "--format", c.format, "--to",
                                           f.dir.file("out"), f.in("turned.webp")});
        ASSERT_EQ(batch.status, 0) << batch.err;
        const Picture out = loadPicture(f.out(c.output));
        SCOPED_TRACE(std::string(c.source) + " as " + c.format);
        // Asserted, not just expected, because the pixel checks below rely on this size.
        ASSERT_EQ(out.width(), c.height);
        ASSERT_EQ(out.height(), c.width);
        // Turned clockwise: what was on the left is now on top.
        EXPECT_EQ(pixelAt(out.color, c.height / 2, 1), (Rgb{255, 0, 0}));
        // For the 12 x 8 picture the result is 8 x 12: the checks read (4, 1) near the top, which
        // must be red, and (4, 10) near the bottom, which must not.
        EXPECT_NE(pixelAt(out.color, c.height / 2, c.width - 2), (Rgb{255, 0, 0}));
        // The pixels are already turned, so a tag that is kept must say 1, or a viewer would turn
        // them again.
        if (!out.exif.empty()) {
            EXPECT_EQ(exifOrientation(out.exif), 1);
        }
        for (const IndexedFrame& frame : out.frames) {
            EXPECT_EQ(frame.width, c.height);
            EXPECT_EQ(frame.height, c.width);
        }
    }
}

TEST(CliWebp, KeptFormatKeepsAlphaMetadataAndLosslessness) {
    Folder f;
    Picture source;
    source.color = gradientBitmap(16, 10);
    source.alpha.assign(16 * 10, 255);
    // Every third pixel gets its own index as alpha, from 0 to 159, which fits a byte. Pixel 0 is
    // fully transparent, so the colour comparison below also demands that colour hidden by alpha
    // survives.
    for (std::size_t i = 0; i < source.alpha.size(); i += 3) {
        source.alpha[i] = static_cast<std::uint8_t>(i);
    }
    // The smallest EXIF block: an 8-byte little-endian header, a directory of no entries and no
    // next directory, 14 bytes in all. With no orientation tag to reset, it can be compared byte
    // for byte.
    source.exif = {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    source.icc.assign(300, 0x21);
    WriteOptions lossless;
    lossless.lossless = true;
    savePicture(source, f.in("cut-out.webp"), lossless);

    // "--lossless" is not passed: "keep" has to take it over from the source file.
    const CliRun batch = run(
        "batch", {f.design, "--format", "keep", "--to", f.dir.file("out"), f.in("cut-out.webp")});
    ASSERT_EQ(batch.status, 0) << batch.err;
    const Picture out = loadPicture(f.out("n00.webp"));
    EXPECT_TRUE(out.color == source.color);
    EXPECT_EQ(out.alpha, source.alpha);
    EXPECT_EQ(out.icc, source.icc);
    EXPECT_EQ(out.exif, source.exif);
    // Alpha and metadata put a VP8X chunk first, so firstChunk could not tell the coding here.
    EXPECT_TRUE(holdsLossless(f.out("n00.webp")));
}

TEST(CliWebp, AnimatedWebpWrittenAsGifKeepsItsFrames) {
    if (!haveTool("identify")) {
        GTEST_SKIP() << "ImageMagick is not installed";
    }
    Folder f;
    fs::copy_file(fixture("webp/anim.webp"), f.in("moving.webp"));
    CliRun batch =
        run("batch", {f.design, "--format", "gif", "--to", f.dir.file("out"), f.in("moving.webp")});
    ASSERT_EQ(batch.status, 0) << batch.err;
    // identify prints the format once per frame, so the three delays also prove that there are
    // three frames.
    EXPECT_EQ(identify(f.out("n00.gif"), "%T "), "20 30 25 ");
    EXPECT_EQ(identify(f.out("n00.gif"), "%[fx:p{1,1}.r*255],%[fx:p{1,1}.g*255] "),
              "255,0 0,255 0,0 ");

    // Written as WebP it is its first frame, and the run says so.
    batch = run("batch", {f.design, "--format", "keep", "--overwrite", "all", "--to",
                          f.dir.file("out"), f.in("moving.webp")});
    ASSERT_EQ(batch.status, 0) << batch.err;
    // The streams are joined because the test does not care which of them carries the notice.
    EXPECT_NE((batch.out + batch.err).find("only the first of its 3 frames is written"),
              std::string::npos)
        << batch.out << batch.err;
    EXPECT_EQ(identify(f.out("n00.webp"), "%w %h "), "4 4 ");
}

TEST(CliWebp, ConvertIsLosslessUnlessAQualityIsGiven) {
    TempDir dir;
    Picture source;
    source.color = gradientBitmap(24, 16);
    savePicture(source, dir.file("in.png"), {});
    struct Case {
        std::vector<std::string> options;
        bool lossless;
    };
    // Giving a quality switches to lossy, but "--lossless" wins when both are given.
    for (const Case& c : {Case{{}, true}, Case{{"--quality", "60"}, false},
                          Case{{"--quality", "60", "--lossless"}, true}}) {
        // The cases share one output name, so convert must replace an existing file without being
        // asked to.
        std::vector<std::string> args{dir.file("in.png"), dir.file("out.webp")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun convert = run("convert", args);
        ASSERT_EQ(convert.status, 0) << convert.err;
        EXPECT_EQ(holdsLossless(dir.file("out.webp")), c.lossless) << c.options.size();
        // Works both ways: at quality 60 the pixels must differ from the source, which shows that
        // the quality was really applied.
        EXPECT_EQ(loadPicture(dir.file("out.webp")).color == source.color, c.lossless)
            << c.options.size();
    }
}

} // namespace
