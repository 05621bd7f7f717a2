/*
 * Checks the batch command by running the command-line program on pictures made for the test and
 * looking at what it leaves behind: exit status, printed text and output files. Each test builds a
 * Folder holding a design, a logo and an input directory, fills the input with writePicture, and
 * may replace the design through writeDesign before the program starts. Most runs go through batch
 * and cli, which collect status, out and err once the program has ended; the kill and signal tests
 * fork the program themselves so they can act while it is still running. Throughout, status 0
 * means the run went through, 1 that a picture or layer file failed or the run was interrupted,
 * and 2 that the request was refused. Many checks compare two runs byte for byte, so they rely on
 * equal input giving equal output.
 */
#include "platform/ImageIO.h"
#include "platform/exif/ExifOrientation.h"
#include "support/CliRun.h"
#include "support/JpegTestFiles.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace lumigraf;
using namespace lumigraf::test;
namespace fs = std::filesystem;

namespace {

// Puts the command name in front of its arguments, so the same helper serves batch, render and
// template. The input text becomes the program's standard input; by default there is none, so a
// run that asks a question gets no answer.
CliRun cli(const std::string& name, const std::vector<std::string>& args,
           const std::string& input = "") {
    std::vector<std::string> words{name};
    words.insert(words.end(), args.begin(), args.end());
    return runCli(words, input);
}

CliRun batch(const std::vector<std::string>& args, const std::string& input = "") {
    return cli("batch", args, input);
}

// Fills the picture with one colour, then overwrites columns 0, 7, 14 and so on with values taken
// from the position. Any other column keeps the fill colour, so a test can recognise a picture by
// pixel (1, 1). No alpha is set here, which the frame pattern case further down depends on.
void writePicture(const std::string& path, int width, int height, Rgb colour) {
    Picture picture;
    picture.color = FastBitmap(width, height);
    // fill takes blue, green, red, the reverse of the order in which the fields of Rgb are given.
    picture.color.fill(colour.b, colour.g, colour.r);
    // Some structure, so that encoders have work to do.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; x += 7) {
            // The casts wrap at 256, so column 259 gets red 3; wide pictures repeat the ramp
            // instead of failing.
            setPixel(picture.color, x, y,
                     {static_cast<std::uint8_t>(x), 0, static_cast<std::uint8_t>(y)});
        }
    }
    savePicture(picture, path, {});
}

// The layers are pasted between the brackets as they are: several need commas between them, and an
// empty string gives a design without layers. Opening the stream truncates the file, so a second
// call replaces the design, and the temporary stream closes at the end of the statement, before
// any run reads the file.
void writeDesign(const std::string& path, const std::string& layers) {
    std::ofstream(path) << "{\"layers\": [" << layers << "]}";
}

// Two layers without enclosing brackets or a trailing comma, so a test can append ", {...}" to add
// a rename layer. In the raw string both backslashes reach the JSON text, where they stand for a
// single one. logo.png is a relative name and is looked for beside the design.
const char* kStampAndText =
    R"({"kind": "image", "FileName": "logo.png", "CenterX": 0.8, "CenterY": 0.8, "Alpha": 128},
       {"kind": "text", "Lines": ["</%NAME*\\>"], "FontName": "Arial", "FontHeight": 24,
        "LineSpacing": 24, "TextColor": "#FFFFFF", "Shadow": true, "CenterY": 0.2})";

// The design and the logo lie next to "in", not inside it, so giving "in" as the input never takes
// the logo for a picture to be marked. dir must stay declared before design, because members are
// initialised in that order and design's initialiser uses dir.
struct Folder {
    TempDir dir;
    std::string design = dir.file("design.json");
    Folder() {
        Picture logo;
        logo.color = FastBitmap(30, 20);
        logo.color.fill(0, 0, 255);
        // One alpha value per pixel, 30 * 20 = 600, so the count has to follow the bitmap's size.
        // At 200 of 255 the logo is partly transparent even before the layer's own Alpha of 128 is
        // applied.
        logo.alpha.assign(30 * 20, 200);
        savePicture(logo, dir.file("logo.png"), {});
        writeDesign(design, kStampAndText);
        fs::create_directory(dir.file("in"));
    }
    // Only builds the path; the picture itself has to be written by the caller.
    std::string in(const std::string& name) const { return dir.file("in/" + name); }
};

// Lists every entry, dot files and folders included, so a leftover temporary file makes a
// comparison of names fail. Sorting is needed because directory_iterator promises no order. A
// folder that does not exist throws.
std::vector<std::string> visibleFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// The expected order P1, p2, p10 ignores case and compares digits as numbers; plain byte order
// would put p10 before p2. The hidden file, the text file and the picture in the subfolder are
// left out, and p2.bmp, given both through its folder and by name, counts once: three pictures in
// all.
TEST(CliBatch, FolderInputsFollowNameOrderForSerialNumbers) {
    Folder f;
    writePicture(f.in("p10.bmp"), 20, 10, {10, 0, 0});
    writePicture(f.in("p2.bmp"), 20, 10, {20, 0, 0});
    writePicture(f.in("P1.bmp"), 20, 10, {30, 0, 0});
    writePicture(f.in(".hidden.bmp"), 20, 10, {40, 0, 0});
    std::ofstream(f.in("notes.txt")) << "not a picture";
    fs::create_directory(f.in("sub"));
    writePicture(f.in("sub/deep.bmp"), 20, 10, {50, 0, 0});
    // Renaming is the only layer, so pixels pass through unchanged and the red value still tells
    // which source became which output. Without a StartNumber the numbers begin at 0, and "##"
    // pads them to two digits: n00, n01, n02.
    writeDesign(f.design, R"({"kind": "rename", "NamePattern": "n##", "DigitSerial": true,
                              "Step": 1})");
    const CliRun run = batch(
        {f.design, "--format", "bmp", "--to", f.dir.file("out"), f.dir.file("in"), f.in("p2.bmp")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(visibleFiles(f.dir.file("out")),
              (std::vector<std::string>{"n00.bmp", "n01.bmp", "n02.bmp"}));
    // Column 1 is not one of the columns writePicture overwrites, so this pixel holds the fill
    // colour; BMP output keeps it exact.
    EXPECT_EQ(pixelAt(loadPicture(f.dir.file("out/n00.bmp")).color, 1, 1).r, 30); // P1
    EXPECT_EQ(pixelAt(loadPicture(f.dir.file("out/n01.bmp")).color, 1, 1).r, 20); // p2
    EXPECT_EQ(pixelAt(loadPicture(f.dir.file("out/n02.bmp")).color, 1, 1).r, 10); // p10
    EXPECT_NE(run.out.find("3 pictures: 3 written, 0 skipped (answered No), 0 failed"),
              std::string::npos)
        << run.out;
}

// Pictures of different widths and colours make a mix-up between two workers show as different
// bytes or a different size, not only as a wrong name.
TEST(CliBatch, TwoJobsWriteTheSameBytesAsOne) {
    Folder f;
    for (int i = 0; i < 6; ++i) {
        writePicture(f.in("photo" + std::to_string(i) + ".png"), 300 + 10 * i, 200,
                     {static_cast<std::uint8_t>(40 * i), 120, 60});
    }
    // The job count is also the end of the folder name, so the two runs write to out1 and out2 and
    // neither meets files of the other.
    for (const char* jobs : {"1", "2"}) {
        const CliRun run = batch({f.design, "--quality", "90", "--jobs", jobs, "--to",
                                  f.dir.file(std::string("out") + jobs), f.dir.file("in")});
        ASSERT_EQ(run.status, 0) << run.err;
    }
    const auto names = visibleFiles(f.dir.file("out1"));
    // Without this check an empty out1 would let the loop below pass without comparing anything.
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(visibleFiles(f.dir.file("out2")), names);
    for (const std::string& name : names) {
        EXPECT_TRUE(readBytes(f.dir.file("out1/" + name)) == readBytes(f.dir.file("out2/" + name)))
            << name;
    }
}

// Three machines taking a slice each write exactly what one run writes, numbered
// names included; a slice of a short list may be empty.
TEST(CliBatch, ShardsTogetherWriteWhatOneRunWrites) {
    Folder f;
    for (int i = 0; i < 7; ++i) {
        writePicture(f.in("photo" + std::to_string(i) + ".png"), 40 + 3 * i, 30,
                     {static_cast<std::uint8_t>(30 * i), 90, 60});
    }
    // Seven pictures numbered from 5 in steps of 2 give trip-05, trip-07 and so on up to trip-17.
    // A slice has to number its pictures by their place in the whole batch; counting from its own
    // first picture, each slice would start again at trip-05.
    writeDesign(f.design, std::string(kStampAndText) +
                              R"(, {"kind": "rename", "NamePattern": "trip-##", "DigitSerial": true,
                                   "StartNumber": 5, "Step": 2})");
    // Extra options go in before the input folder, which stays the last argument. The status is
    // checked with EXPECT because ASSERT returns without a value and cannot be used in a function
    // that returns one.
    const auto run = [&](const std::string& out, std::vector<std::string> extra) {
        std::vector<std::string> args{f.design, "--format", "png", "--to", f.dir.file(out)};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(f.dir.file("in"));
        const CliRun result = batch(args);
        EXPECT_EQ(result.status, 0) << result.err;
        return result;
    };
    run("whole", {});
    // Slices count from 0, so 0/3, 1/3 and 2/3 cover the batch. They share one output folder, so a
    // picture taken by no slice would be missing from the listing below.
    for (int k = 0; k < 3; ++k) {
        run("shards", {"--shard", std::to_string(k) + "/3"});
    }
    const auto names = visibleFiles(f.dir.file("whole"));
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names.front(), "trip-05.png");
    EXPECT_EQ(visibleFiles(f.dir.file("shards")), names);
    for (const std::string& name : names) {
        EXPECT_TRUE(readBytes(f.dir.file("whole/" + name)) ==
                    readBytes(f.dir.file("shards/" + name)))
            << name;
    }
    // With fewer pictures than slices some slices get nothing. That is no error: the helper still
    // expects status 0, and the program says that the slice is empty.
    const CliRun empty = run("empty", {"--shard", "0/9"}); // 7 pictures in 9 slices
    EXPECT_NE(empty.out.find("is empty"), std::string::npos) << empty.out;
}

// Slices renaming in place: slice 0 would replace p4.png, a picture of slice 1 that
// another machine may not have read yet. It is refused before anything is written,
// with both named; the slice whose outputs stay among its own pictures runs.
TEST(CliBatch, ASliceNeverReplacesAPictureOfAnotherSlice) {
    Folder f;
    std::vector<Bytes> originals;
    for (int i = 1; i <= 6; ++i) {
        const std::string path = f.in("p" + std::to_string(i) + ".png");
        writePicture(path, 20, 10, {static_cast<std::uint8_t>(40 * i), 90, 60});
        originals.push_back(readBytes(path));
    }
    // Numbering from 2 moves every name up by one: p1 becomes p2, p2 becomes p3, p3 becomes p4.
    // Slice 0 of 2 holds p1 to p3, so its first two outputs land on its own pictures and only the
    // third reaches into slice 1.
    writeDesign(f.design, std::string(kStampAndText) +
                              R"(, {"kind": "rename", "NamePattern": "p#", "DigitSerial": true,
                                   "StartNumber": 2, "Step": 1})");
    const CliRun first = batch(
        {f.design, "--format", "png", "--overwrite", "all", "--shard", "0/2", f.dir.file("in")});
    EXPECT_EQ(first.status, 2) << first.err;
    EXPECT_NE(first.err.find(f.in("p4.png") + " (the output of " + f.in("p3.png") +
                             ") would replace " + f.in("p4.png") +
                             ", a picture of another slice of this batch"),
              std::string::npos)
        << first.err;
    EXPECT_NE(first.err.find("run the batch as one run, or write it with --to another folder"),
              std::string::npos);
    // p2.png and p3.png, which slice 0 could have replaced by itself, must be untouched too: the
    // refusal covers the whole slice, not just the picture in conflict.
    for (int i = 1; i <= 6; ++i) {
        EXPECT_TRUE(readBytes(f.in("p" + std::to_string(i) + ".png")) == originals[i - 1]) << i;
    }
    // Into another folder every slice runs.
    for (int k = 0; k < 2; ++k) {
        const CliRun run = batch({f.design, "--format", "png", "--to", f.dir.file("out"), "--shard",
                                  std::to_string(k) + "/2", f.dir.file("in")});
        EXPECT_EQ(run.status, 0) << run.err;
    }
    // Six outputs, p2 to p7, show that the two slices did not write over each other's names.
    EXPECT_EQ(visibleFiles(f.dir.file("out")).size(), 6u);
}

TEST(CliBatch, AShardMustBeASliceOfTheBatch) {
    Folder f;
    writePicture(f.in("a.bmp"), 20, 10, {10, 20, 30});
    // K runs from 0 to N-1, so 3/3 is already past the end. The others are a negative K, no slash,
    // zero slices, a K that is no number, text after N, and either half missing.
    for (const char* wrong : {"3/3", "-1/3", "1", "1/0", "a/3", "1/3x", "/3", "1/"}) {
        const CliRun run =
            batch({f.design, "--shard", wrong, "--to", f.dir.file("out"), f.in("a.bmp")});
        EXPECT_EQ(run.status, 2) << wrong;
        EXPECT_NE(run.err.find("--shard takes K/N"), std::string::npos) << wrong << run.err;
    }
}

// auto marks a kept JPEG block by block (its tables stay those of the source), off
// decodes and encodes it whole at its estimated quality (libjpeg's tables for it).
TEST(CliBatch, JpegLosslessOutsideTheMarksCanBeTurnedOff) {
    Folder f;
    // The source gets a quantisation table of its own, set through flatTable, so that it can be
    // told apart from the table libjpeg builds for an estimated quality. With a standard table in
    // the source, both modes could give the same result.
    JpegExtras extras;
    extras.flatTable = 6;
    const Bytes source = encodeJpeg(detailedPattern(64, 48), {"", 64, 48, 2, 2}, 90, extras);
    writeBytes(f.in("photo.jpg"), source);
    const std::vector<UINT16> table = readJpegBlocks(source).table0;
    for (const char* mode : {"auto", "off"}) {
        const std::string out = f.dir.file(std::string("out-") + mode);
        const CliRun run = batch({f.design, "--format", "keep", "--jpeg-lossless-outside", mode,
                                  "--to", out, f.in("photo.jpg")});
        ASSERT_EQ(run.status, 0) << run.err;
        // One comparison serves both modes: the output's table must equal the source's under auto
        // and must differ from it under off.
        EXPECT_EQ(readJpegBlocks(readBytes(out + "/photo.jpg")).table0 == table,
                  std::string(mode) == "auto")
            << mode;
    }
    const CliRun wrong = batch(
        {f.design, "--jpeg-lossless-outside", "on", "--to", f.dir.file("out"), f.in("photo.jpg")});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("--jpeg-lossless-outside takes auto or off"), std::string::npos)
        << wrong.err;
}

// Without --to and with the format kept, each output falls on its own source, so the program has
// to ask. The answers go to the pictures in name order even with two jobs: o overwrites a.bmp, n
// skips b.bmp, x is no valid answer and uses up its line without deciding anything, and c cancels
// at c.bmp. Cancelling still ends with status 0.
TEST(CliBatch, AnswersComeFromStandardInput) {
    Folder f;
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
        writePicture(f.in(name), 20, 10, {10, 20, 30});
    }
    const Bytes before = readBytes(f.in("b.bmp"));
    const CliRun run =
        batch({f.design, "--format", "keep", "--jobs", "2", f.dir.file("in")}, "o\nn\nx\nc\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // The question goes to standard error, while the summary goes to standard output. The text is
    // matched as the program prints it, spelling included, so changing the wording there breaks
    // this check.
    EXPECT_NE(run.err.find("a.bmp\nalready exist,overwrite currently file?"), std::string::npos);
    EXPECT_TRUE(readBytes(f.in("b.bmp")) == before);
    EXPECT_NE(run.out.find("3 pictures: 1 written, 1 skipped (answered No), 0 failed, "
                           "1 not reached (cancelled)"),
              std::string::npos)
        << run.out;
}

TEST(CliBatch, FailuresAndRefusalsSetTheExitStatus) {
    Folder f;
    writePicture(f.in("good.bmp"), 20, 10, {10, 20, 30});
    std::ofstream(f.in("broken.jpg")) << "no JPEG here";
    CliRun run = batch({f.design, "--to", f.dir.file("out"), f.dir.file("in")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("broken.jpg"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::exists(f.dir.file("out/good.jpg")));

    // --to names what is wrong with it.
    run = batch({f.design, "--to", f.dir.file("no/such/folder"), f.dir.file("in")});
    EXPECT_EQ(run.status, 2);
    // The message names the parent that is missing, not the folder asked for. A destination whose
    // parent exists is created, as "out" was in the run above.
    EXPECT_NE(run.err.find(f.dir.file("no/such") + " does not exist"), std::string::npos)
        << run.err;
    run = batch({f.design, "--to", f.in("good.bmp"), f.dir.file("in")});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(f.in("good.bmp") + ": not a folder"), std::string::npos) << run.err;

    // A design with no layers would change nothing, so the run is refused instead of copying the
    // pictures.
    writeDesign(f.design, "");
    run = batch({f.design, f.dir.file("in")});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("There is no change on images."), std::string::npos) << run.err;

    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {f.design},
             {f.design, f.dir.file("missing.jpg")},
             {f.design, "--format", "tga", "--bits", "4", f.dir.file("in")},
             {f.design, "--format", "png", "--rle", f.dir.file("in")},
             {f.design, "--jobs", "0", f.dir.file("in")},
             {f.design, "--overwrite", "maybe", f.dir.file("in")}}) {
        EXPECT_EQ(batch(bad).status, 2) << bad.back();
    }
}

// One file named twice (relative and absolute, through a linked folder) is marked
// once, with --jobs 1 as with 2, and the second naming is said.
TEST(CliBatch, OneFileNamedTwiceIsMarkedOnce) {
    for (const char* jobs : {"1", "2"}) {
        // A new Folder for each job count, because the run below replaces photo.png and a second
        // round would start from a marked picture.
        Folder f;
        writePicture(f.in("photo.png"), 40, 30, {90, 60, 30});
        fs::create_directory_symlink(f.dir.file("in"), f.dir.file("linked"));
        // The picture marked exactly once, made into another folder while the source is still
        // unmarked. It has to come before the run in place.
        const CliRun once =
            batch({f.design, "--format", "png", "--to", f.dir.file("once"), f.in("photo.png")});
        ASSERT_EQ(once.status, 0) << once.err;
        // The three paths differ as text but lead to one file: directly, through the linked
        // folder, and through "in/../in". Comparing the strings would not find the repeats.
        const CliRun run = batch({f.design, "--format", "png", "--overwrite", "all", "--jobs", jobs,
                                  f.in("photo.png"), f.dir.file("linked/photo.png"),
                                  f.dir.file("in/../in/photo.png")});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("1 picture: 1 written"), std::string::npos) << run.out;
        EXPECT_NE(run.err.find("left out " + f.dir.file("linked/photo.png") +
                               ": the same file as " + f.in("photo.png") + ", taken once"),
                  std::string::npos)
            << run.err;
        // The stamp is partly transparent, so laying it on a second time would change the pixels
        // and this comparison would fail.
        EXPECT_TRUE(loadPicture(f.in("photo.png")).color ==
                    loadPicture(f.dir.file("once/photo.png")).color)
            << jobs;
    }
}

// A JPEG whose coded data stops early but still ends with its EOI marker: libjpeg
// decodes it with a warning and greys the rest. Its output is written elsewhere with
// the damage named and exit status 1; it is never written over its own file.
TEST(CliBatch, ADamagedPictureIsNamedAndNeverWrittenOverItself) {
    Folder f;
    writePicture(f.in("whole.jpg"), 64, 48, {90, 60, 30});
    Bytes jpeg = readBytes(f.in("whole.jpg"));
    // FF DA is the JPEG marker that starts a scan; the compressed data follows its short header.
    const Bytes sos = {0xFF, 0xDA};
    const auto scan = std::search(jpeg.begin(), jpeg.end(), sos.begin(), sos.end());
    ASSERT_NE(scan, jpeg.end());
    // The cut must fall behind the scan header but well inside the data. For three components the
    // marker and header take 14 bytes, so 40 bytes from the marker leave 26 of coded data: enough
    // for decoding to begin, too little for 64 x 48 pixels.
    const std::size_t cut = static_cast<std::size_t>(scan - jpeg.begin()) + 40;
    jpeg.resize(cut);
    // FF D9 is the end marker, so the file is closed properly and only its data runs short.
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    writeBytes(f.in("damaged.jpg"), jpeg);
    const Bytes wholeBefore = readBytes(f.in("whole.jpg"));
    // Loading must succeed and report the problem in damage instead of throwing; the batch results
    // below depend on that difference. The whole file is loaded too, to show that damage stays
    // empty for a good picture.
    const Picture decoded = loadPicture(f.in("damaged.jpg"));
    EXPECT_NE(decoded.damage.find("premature end of data segment"), std::string::npos)
        << decoded.damage;
    EXPECT_TRUE(loadPicture(f.in("whole.jpg")).damage.empty());

    // The damaged picture counts among the two written, yet the status is 1, so a script that
    // looks only at the status still learns of it.
    CliRun run = batch({f.design, "--to", f.dir.file("out"), f.dir.file("in")});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(fs::exists(f.dir.file("out/damaged.jpg")));
    EXPECT_NE(run.out.find("2 written"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1 from damaged pictures"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(f.in("damaged.jpg") + ": the picture is damaged"), std::string::npos)
        << run.out;

    // In place: the whole picture is marked, the damaged one keeps its file.
    run = batch({f.design, "--overwrite", "all", f.dir.file("in")});
    // "--overwrite all" does not lift the protection: damaged.jpg must keep exactly the bytes
    // written above, while whole.jpg, compared with its earlier bytes, must have changed.
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(readBytes(f.in("damaged.jpg")) == jpeg);
    EXPECT_NE(run.out.find("not written over its own file"), std::string::npos) << run.out;
    EXPECT_FALSE(readBytes(f.in("whole.jpg")) == wholeBefore); // marked in place
}

// Killing the program at any moment, a write included, leaves each source either
// as it was or replaced whole, and no temporary file.
TEST(CliBatch, KilledRunLeavesEverySourceWhole) {
    Folder f;
    std::vector<std::string> names;
    for (int i = 0; i < 5; ++i) {
        names.push_back("photo" + std::to_string(i) + ".png");
        writePicture(f.in(names.back()), 900, 700, {static_cast<std::uint8_t>(50 * i), 80, 90});
    }
    // What a complete run makes of each source.
    fs::copy(f.dir.file("in"), f.dir.file("reference"));
    // Run to its end on a copy of the sources, this gives the only other content a source may have
    // after a kill. The copies keep their file names, so anything drawn from the name comes out
    // the same. One job here against two below is fine, since the job count does not change the
    // bytes.
    ASSERT_EQ(batch({f.design, "--format", "keep", "--overwrite", "all", "--jobs", "1",
                     f.dir.file("reference")})
                  .status,
              0);
    std::vector<Bytes> originals;
    std::vector<Bytes> replaced;
    for (const std::string& name : names) {
        originals.push_back(readBytes(f.in(name)));
        replaced.push_back(readBytes(f.dir.file("reference/" + name)));
    }

    // 0 kills the program straight after the fork, perhaps before it has opened a picture; 1 and 3
    // kill it with some pictures reported and others still to be done.
    for (int killAfterLines : {0, 1, 3}) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            // The round before may have replaced some sources, so each round puts the originals
            // back first.
            writeBytes(f.in(names[i]), originals[i]);
        }
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child sends its standard output into the pipe and becomes the program. execl returns
        // only on failure, and _exit then ends the child without running the test program's exit
        // handlers a second time.
        if (child == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::execl(LUMIGRAF_CLI, LUMIGRAF_CLI, "batch", f.design.c_str(), "--format", "keep",
                    "--overwrite", "all", "--jobs", "2", f.dir.file("in").c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        // The parent has closed its own writing end by now. While that stayed open, read would
        // never see the end of the output and could wait forever after the child had gone.
        int lines = 0;
        char c = 0;
        // Reading one byte at a time stops right behind the wanted newline, so the kill follows
        // that line closely. With 0 lines nothing is read at all, and the loop also ends if the
        // program finishes early.
        while (lines < killAfterLines && ::read(out[0], &c, 1) == 1) {
            lines += c == '\n';
        }
        ::kill(child, SIGKILL);
        // Waiting makes sure the process is gone before its files are examined. The status is not
        // checked, because the program may have finished before the kill arrived.
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(out[0]);

        for (std::size_t i = 0; i < names.size(); ++i) {
            const Bytes now = readBytes(f.in(names[i]));
            EXPECT_TRUE(now == originals[i] || now == replaced[i])
                << names[i] << " after " << killAfterLines << " lines";
        }
        // Unfinished writes were unnamed files: nothing is left of them, unless the
        // kill fell in the instant between naming a finished file and renaming it.
        for (const auto& entry : fs::directory_iterator(f.dir.file("in"))) {
            const std::string name = entry.path().filename().string();
            const bool source = std::find(names.begin(), names.end(), name) != names.end();
            // rfind with position 0 matches only at the start of the name, so this asks whether
            // the name begins with the prefix.
            EXPECT_TRUE(source || name.rfind(".lumigraf-", 0) == 0) << name;
            // A leftover is removed so that the next round does not find it again and count it as
            // its own.
            if (!source) {
                fs::remove(entry.path());
            }
        }
    }
}

namespace {

// Runs a batch of the folder's pictures one at a time and sends `signal` once the
// first picture is reported; the exit status and everything printed.
std::pair<int, std::string> signalAfterFirstPicture(const Folder& f, int signal) {
    // The pipe carries only standard output; anything the program prints to standard error is not
    // part of the returned text.
    int out[2];
    if (::pipe(out) != 0) {
        return {-1, "no pipe"};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::execl(LUMIGRAF_CLI, LUMIGRAF_CLI, "batch", f.design.c_str(), "--jobs", "1", "--to",
                f.dir.file("out").c_str(), f.dir.file("in").c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char c = 0;
    // Stops at the first newline, which comes with the report of the first picture. With one job
    // the next picture is then waiting or already being made when the signal is sent.
    while (text.find('\n') == std::string::npos && ::read(out[0], &c, 1) == 1) {
        text += c;
    }
    ::kill(child, signal);
    // Reading on until the output ends collects the summary and also keeps the pipe from filling
    // up, which would block the program before it could exit. That is why waitpid comes only
    // afterwards.
    while (::read(out[0], &c, 1) == 1) {
        text += c;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(out[0]);
    // This is the raw value from waitpid, so callers need WIFEXITED and WEXITSTATUS to take it
    // apart.
    return {status, text};
}

} // namespace

// Twelve pictures with one job leave plenty to do when SIGINT arrives after the first. WIFEXITED
// must hold: the program has to catch the signal, print its summary and exit with 1 by itself, not
// be ended by the signal.
TEST(CliBatch, InterruptStopsAtAPictureBoundary) {
    Folder f;
    for (int i = 0; i < 12; ++i) {
        writePicture(f.in("p" + std::to_string(i) + ".png"), 600, 400, {10, 20, 30});
    }
    const auto [status, text] = signalAfterFirstPicture(f, SIGINT);
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), 1) << text;
    EXPECT_NE(text.find("not reached (stopped by an interrupt)"), std::string::npos) << text;
    // Every picture reported written is whole.
    for (const std::string& name : visibleFiles(f.dir.file("out"))) {
        // loadPicture throws on a file it cannot read, so a half-written output would show up
        // here.
        EXPECT_NO_THROW(loadPicture(f.dir.file("out/" + name))) << name;
    }
}

// A stop takes effect at once: the picture being made when SIGTERM comes is dropped,
// not written seconds later, and the summary says the run was stopped.
TEST(CliBatch, SigtermDropsThePictureBeingMade) {
    Folder f;
    writePicture(f.in("p0.png"), 200, 100, {10, 20, 30});
    // The sizes set the timing: p0 is done quickly and its line triggers the signal, while p1 with
    // its 12 million pixels is meant to be still in work at that moment.
    writePicture(f.in("p1.png"), 4000, 3000, {10, 20, 30});
    // Sent while the large picture is being made.
    const auto [status, text] = signalAfterFirstPicture(f, SIGTERM);
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), 1) << text;
    EXPECT_NE(text.find("written " + f.dir.file("out/p0.jpg")), std::string::npos) << text;
    // The dropped picture is counted as not reached, not as failed.
    EXPECT_NE(text.find("1 written, 0 skipped (answered No), 0 failed, 1 not reached (stopped "
                        "by an interrupt)"),
              std::string::npos)
        << text;
    // The listing includes dot files, so this also shows that no temporary file of p1 was left
    // behind.
    EXPECT_EQ(visibleFiles(f.dir.file("out")), std::vector<std::string>{"p0.jpg"});
}

// A design built into a template must draw exactly as its JSON source does. One wide and one tall
// picture are used, so a position or size that depends on the picture's shape is compared in both
// forms.
TEST(CliBatch, TemplateAndJsonDesignMarkAlike) {
    Folder f;
    writePicture(f.in("a.png"), 320, 200, {90, 60, 30});
    writePicture(f.in("b.png"), 200, 320, {30, 60, 90});
    const std::string wtl = f.dir.file("design.wtl");
    // std::system hands the line to a shell, so every path is quoted; a space in the temporary
    // folder's name would otherwise split it. The output is thrown away, and only the status tells
    // whether the build worked.
    const std::string build = quote(LUMIGRAF_CLI) + " template build " + quote(f.design) + " " +
                              quote(wtl) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(build.c_str()), 0);
    ASSERT_EQ(
        batch({f.design, "--format", "png", "--to", f.dir.file("json"), f.dir.file("in")}).status,
        0);
    ASSERT_EQ(batch({wtl, "--format", "png", "--to", f.dir.file("wtl"), f.dir.file("in")}).status,
              0);
    for (const char* name : {"a.png", "b.png"}) {
        EXPECT_TRUE(readBytes(f.dir.file(std::string("json/") + name)) ==
                    readBytes(f.dir.file(std::string("wtl/") + name)))
            << name;
    }
}

// A camera that stores its Orientation as a LONG, not the usual SHORT: the picture is
// still turned upright, and the output says Orientation 1.
TEST(CliBatch, AnOrientationStoredAsALongIsFollowed) {
    Folder f;
    Bytes jpeg = readBytes(fixture("orientation/orientation-6.jpg"));
    // The little-endian IFD0 entry: tag 274, type SHORT (3), count 1, value 6.
    const Bytes shortEntry = {0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0};
    // The byte order of the fixture is not assumed: the entry is looked for in little-endian form
    // first, then in big-endian form. The last assertion stops the test before anything is written
    // through an iterator at the end.
    auto at = std::search(jpeg.begin(), jpeg.end(), shortEntry.begin(), shortEntry.end());
    const bool littleEndian = at != jpeg.end();
    if (!littleEndian) {
        const Bytes bigEntry = {0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 6, 0, 0};
        at = std::search(jpeg.begin(), jpeg.end(), bigEntry.begin(), bigEntry.end());
        ASSERT_NE(at, jpeg.end());
        // In big-endian order the SHORT value sits in the first two bytes, 00 06 00 00. Read as a
        // LONG that would be 0x00060000, or 393216, so the value has to move to the last byte
        // along with the change of type.
        at[3] = 4;                                    // LONG
        at[8] = 0, at[9] = 0, at[10] = 0, at[11] = 6; // the value, in four bytes
    } else {
        // In little-endian order 06 00 00 00 is 6 both as a SHORT and as a LONG, so changing the
        // type from 3 to 4 is enough.
        at[2] = 4;
    }
    writeBytes(f.in("long.jpg"), jpeg);
    // Shows that the changed file still reads as orientation 6. If it did not, the checks on the
    // output would say nothing about turning.
    ASSERT_EQ(exifOrientation(loadPicture(f.in("long.jpg")).exif), 6);
    const CliRun run =
        batch({f.design, "--format", "jpg", "--to", f.dir.file("out"), f.in("long.jpg")});
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture out = loadPicture(f.dir.file("out/long.jpg"));
    EXPECT_EQ(out.width(), 48); // stored 32 x 48, shown upright as 48 x 32
    EXPECT_EQ(out.height(), 32);
    ASSERT_FALSE(out.exif.empty());
    // The pixels have been turned already, so a 6 left in the output would make a viewer turn them
    // a second time.
    EXPECT_EQ(exifOrientation(out.exif), 1);
}

// A template saved by a copy installed elsewhere, even on Windows, names the library's
// pictures, textures and patterns where that copy kept them: render and batch draw with
// this copy's own files, exactly as a design naming them here does.
TEST(CliBatch, ATemplateFromAnotherInstallationFindsThisCopysFiles) {
    Folder f;
    writePicture(f.in("a.png"), 160, 120, {90, 60, 30});
    // Builds the same design for any installation folder and separator, so the two files differ
    // only in how the paths are written. Both layers are covered: the image's file and the frame's
    // texture and pattern.
    const auto designIn = [](const std::string& folder, const std::string& sep) {
        const auto path = [&](const std::string& tail) {
            std::string joined = folder + tail;
            if (sep != "/") {
                for (std::size_t at = joined.find('/'); at != std::string::npos;
                     at = joined.find('/', at)) {
                    // Every slash is replaced, those in the folder part included. The separator
                    // may be longer than one character, so the search goes on behind it.
                    joined.replace(at, 1, sep);
                    at += sep.size();
                }
            }
            return joined;
        };
        return R"({"paths": "as stored", "layers": [
            {"kind": "image", "FileName": ")" +
               path("Example/Protection/approved-stamp-green.png") +
               R"(", "WidthPercent": 20, "HeightPercent": 20},
            {"kind": "frame", "Texture": true, "TextureFile": ")" +
               path("Texture/canvas.jpg") + R"(", "Pattern": true, "PatternFile": ")" +
               path("pattern/film-strip.kvo") + R"("}]})";
    };
    // The library's pictures, textures and patterns are expected in the folder that holds the
    // program, so this design names them where they really are.
    const std::string here = fs::path(LUMIGRAF_CLI).parent_path().string() + "/";
    std::ofstream(f.dir.file("here.json")) << designIn(here, "/");
    std::ofstream(f.dir.file("windows.json"))
        << designIn("C:/Program Files (x86)/Lumigraf/", "\\\\");
    const std::string wtl = f.dir.file("windows.WTL");
    const CliRun built = cli("template", {"build", f.dir.file("windows.json"), wtl});
    ASSERT_EQ(built.status, 0) << built.err;

    const CliRun rendered = cli("render", {wtl, f.in("a.png"), f.dir.file("windows.png")});
    ASSERT_EQ(rendered.status, 0) << rendered.err;
    ASSERT_EQ(
        cli("render", {f.dir.file("here.json"), f.in("a.png"), f.dir.file("here.png")}).status, 0);
    // render and batch are checked separately: render by its decoded pixels, batch below by the
    // bytes of its output.
    EXPECT_TRUE(loadPicture(f.dir.file("windows.png")).color ==
                loadPicture(f.dir.file("here.png")).color);

    const CliRun run = batch({wtl, "--format", "png", "--to", f.dir.file("w"), f.dir.file("in")});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(batch({f.dir.file("here.json"), "--format", "png", "--to", f.dir.file("h"),
                     f.dir.file("in")})
                  .status,
              0);
    EXPECT_TRUE(readBytes(f.dir.file("w/a.png")) == readBytes(f.dir.file("h/a.png")));
}

// Every way a file the design draws with can be unusable, for each of the three files
// a design names: the run stops before it writes anything and says which layer and
// which file. A design that is itself wrong stays bad usage.
TEST(CliBatch, UnusableLayerFilesFailBeforeAnyPictureIsWritten) {
    // One way to spoil a file: file is the name the design uses, make creates that file at the
    // path it is given, and reason is the text the error must contain after the path.
    struct Fault {
        const char* name;
        const char* file;
        std::string reason;
        std::function<void(const std::string&)> make;
    };
    // Returns a maker that writes fixed content. It keeps only the pointer, which is fine for the
    // string literals passed here, since they live as long as the program.
    const auto text = [](const char* content) {
        return [content](const std::string& path) { std::ofstream(path) << content; };
    };
    // Each fault must be told apart from its neighbours. The PNG cut to 60 bytes still has its
    // signature and header, 33 bytes together, so it is recognised and fails later as truncated.
    // The PPM is a header without pixels, so its width of 70000 has to be refused before missing
    // data is noticed.
    const Fault faults[] = {
        {"missing", "logo.png", "the file does not exist", [](const std::string&) {}},
        {"folder", "logo.png", "a folder, not a file",
         [](const std::string& p) { fs::create_directory(p); }},
        {"empty", "logo.png", "the file is empty", text("")},
        {"corrupt", "logo.png", "truncated PNG data",
         [](const std::string& p) {
             writePicture(p, 16, 16, {1, 2, 3});
             fs::resize_file(p, 60);
         }},
        {"not a picture", "logo.txt", "not a picture format this program can read",
         text("plain words\n")},
        {"too large", "logo.ppm", "the picture is too large", text("P6\n70000 10\n255\n")},
        {"no alpha", "logo.png", "a frame pattern must be a 32-bit picture with alpha",
         [](const std::string& p) {
             writePicture(p, 8, 8, {1, 2, 3});
         }},
    };
    // One place where a design names a file. flags is pasted in front of the key, so it is either
    // empty or ends with a comma.
    struct Use {
        const char* kind; // as errors name the layer
        const char* key;
        const char* flags;
    };
    const Use uses[] = {
        {"image", "FileName", ""},
        {"frame", "TextureFile", R"("Texture": true, )"},
        {"frame", "PatternFile", R"("Texture": false, "Pattern": true, )"},
    };
    for (const Use& use : uses) {
        for (const Fault& fault : faults) {
            // Both sides are C strings, and comparing those directly would compare addresses;
            // making one a std::string compares the text.
            if (fault.name == std::string("no alpha") && use.key != std::string("PatternFile")) {
                continue; // a logo or texture without alpha is fine
            }
            Folder f; // its own logo.png is replaced by the fault
            // The logo made by Folder has to go first: "missing" needs the name free, and "folder"
            // creates a directory under it.
            fs::remove(f.dir.file("logo.png"));
            writePicture(f.in("a.bmp"), 20, 10, {10, 20, 30});
            // A harmless text layer comes first so that the faulty one has index 1. Layers count
            // from 0 in messages, and an error that always named the first layer would be noticed.
            writeDesign(f.design, std::string(R"({"kind": "text", "Lines": ["x"]}, )") +
                                      "{\"kind\": \"" + use.kind + "\", " + use.flags + "\"" +
                                      use.key + "\": \"" + fault.file + "\"}");
            const std::string path = f.dir.file(fault.file);
            fault.make(path);
            const std::string expected =
                std::string("layer 1 (") + use.kind + "): " + path + ": " + fault.reason;
            const std::string shown = std::string(use.key) + " " + fault.name;

            const CliRun run = batch({f.design, "--to", f.dir.file("out"), f.dir.file("in")});
            // Status 1, not 2: the request is well formed, but a file it needs cannot be used.
            EXPECT_EQ(run.status, 1) << shown << "\n" << run.err;
            EXPECT_NE(run.err.find(expected), std::string::npos) << shown << "\n" << run.err;
            EXPECT_FALSE(fs::exists(f.dir.file("out/a.jpg"))) << shown;

            // render has to stop with the same message and must not leave an output file either.
            const CliRun render =
                cli("render", {f.design, f.in("a.bmp"), f.dir.file("rendered.png")});
            EXPECT_EQ(render.status, 1) << shown << "\n" << render.err;
            EXPECT_NE(render.err.find(expected), std::string::npos) << shown << "\n" << render.err;
            EXPECT_FALSE(fs::exists(f.dir.file("rendered.png"))) << shown;
        }
    }

    // An image layer that names no file at all fails as a missing file does; one that
    // is switched off draws nothing and needs none.
    for (const char* image : {R"({"kind": "image"})", R"({"kind": "image", "FileName": ""})"}) {
        Folder f;
        writePicture(f.in("a.bmp"), 20, 10, {10, 20, 30});
        writeDesign(f.design, std::string(R"({"kind": "text", "Lines": ["x"]}, )") + image);
        const std::string expected =
            R"(layer 1 (image): the layer names no picture file ("FileName" is empty))";
        const CliRun run = batch({f.design, "--to", f.dir.file("out"), f.dir.file("in")});
        EXPECT_EQ(run.status, 1) << image;
        EXPECT_NE(run.err.find(expected), std::string::npos) << run.err;
        const CliRun render = cli("render", {f.design, f.in("a.bmp"), f.dir.file("r.png")});
        EXPECT_EQ(render.status, 1) << image;
        EXPECT_NE(render.err.find(expected), std::string::npos) << render.err;
        // The same folder again with the image layer switched off: its missing file name no longer
        // matters and the run succeeds.
        writeDesign(f.design,
                    R"({"kind": "text", "Lines": ["x"]}, {"kind": "image", "Enabled": false})");
        EXPECT_EQ(batch({f.design, "--to", f.dir.file("out"), f.dir.file("in")}).status, 0);
    }

    Folder f;
    writePicture(f.in("a.bmp"), 20, 10, {10, 20, 30});
    // The brackets are never closed, so the design itself cannot be parsed. That is status 2, in
    // contrast to the unusable layer files above.
    std::ofstream(f.design) << "{\"layers\": [";
    EXPECT_EQ(batch({f.design, "--to", f.dir.file("out"), f.dir.file("in")}).status, 2);
}

// Messages name the file and what is wrong with it; a name starting with "-" is a
// picture after "--".
TEST(CliBatch, MessagesNameTheFileAndWhatIsWrong) {
    Folder f;
    writePicture(f.in("-x.bmp"), 20, 10, {10, 20, 30});
    CliRun run = batch({f.design, "--to", f.dir.file("out"), "--", f.in("-x.bmp")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(f.dir.file("out/-x.jpg")));
    // Without "--" before it the name is taken for an option, and the message tells the user how
    // to pass it as a picture.
    run = batch({f.design, "-x.bmp"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("goes after \"--\""), std::string::npos) << run.err;

    const std::string wrong = f.dir.file("wrong.wtl");
    std::ofstream(wrong) << "this is no template";
    run = batch({wrong, f.dir.file("in")});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find(wrong + ": Open failed!"), std::string::npos) << run.err;

    // A rename pattern that leaves the destination is refused before anything runs.
    writeDesign(f.design, R"({"kind": "rename", "NamePattern": "../victim"})");
    fs::create_directory(f.dir.file("out2"));
    run = batch({f.design, "--to", f.dir.file("out2"), "--overwrite", "all", f.dir.file("in")});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("\"../victim.bmp\""), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(f.dir.file("victim.bmp")));
    EXPECT_FALSE(fs::exists(f.dir.file("victim.jpg")));
}
