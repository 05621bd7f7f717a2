/*
 * Runs whole batches on picture files in a temporary folder and checks the files left behind, the
 * questions asked and the counts returned. A test fills a Batch with pictures, sets the format and
 * the answers on its ScriptedHost, and then calls run, which builds a BatchRun over the shared
 * inputs. The host hands out its answers in order and records what the run reports. A magenta
 * stamp shows that a picture was marked, while a pixel near the corner tells which source it came
 * from. Answers have to be queued before the run, since an empty queue means No.
 */
#include "layers/ImageLayer.h"
#include "layers/SimpleLayers.h"
#include "output/BatchRun.h"
#include "output/SourceSettings.h"
#include "platform/ImageIO.h"
#include "platform/codecs/gif/GifAnimation.h"
#include "platform/codecs/jpeg/JpegTransform.h"
#include "platform/exif/Exif.h"
#include "support/JpegTestFiles.h"
#include "support/TestSupport.h"

#include <deque>
#include <filesystem>
#include <gtest/gtest.h>

using namespace lumigraf;
using namespace lumigraf::test;
namespace fs = std::filesystem;

namespace {

// The solid source colours used below stay well away from this one, so a pixel near magenta comes
// from the stamp.
const Rgb kMagenta{255, 0, 255};

FastBitmap solid(int width, int height, Rgb colour) {
    FastBitmap bitmap(width, height);
    // fill takes blue first and red last. Magenta looks the same either way round, but a swapped
    // order would turn a red source such as {200, 10, 10} blue and break the corner checks.
    bitmap.fill(colour.b, colour.g, colour.r);
    return bitmap;
}

// A stack that stamps an opaque magenta square of `size` pixels centred at (x, y).
LayerStack stampStack(int size = 4, double x = 0.5, double y = 0.5) {
    auto layer = std::make_unique<TImageLayer>();
    // The second plane is the opacity, and white throughout makes the whole square cover what lies
    // under it.
    layer->setPlanes(solid(size, size, kMagenta), solid(size, size, {255, 255, 255}));
    // The centre is a fraction of the picture's size: 0.5 and 0.5 on 40 x 30 put the stamp around
    // pixel (20, 15), which is where the tests look for it.
    layer->Settings.CenterX = x;
    layer->Settings.CenterY = y;
    LayerStack stack;
    stack.push_back(std::move(layer));
    return stack;
}

// Plays the user. The public fields before the methods are either set by a test ahead of the run
// (settings, answers, openFolder) or read after it. Tests that need other behaviour derive from
// this class and override single methods.
class ScriptedHost : public BatchHost {
public:
    OutputSettings settings;
    std::deque<OverwriteAnswer> answers; // No when it runs out
    std::vector<OverwriteQuestion> questions;
    std::vector<std::string> messages;
    std::vector<PictureReport> reports;
    int closingAsked = 0;
    bool openFolder = true;
    int refreshes = 0;
    // Stays at -1 until the run reports a selection, so a test can tell row 0 from no report.
    int lastSelection = -1;

    OutputSettings outputSettings() override { return settings; }
    void showMessage(const std::string& message) override { messages.push_back(message); }
    void pictureStarted(int, int, int) override {}
    OverwriteAnswer askOverwrite(const OverwriteQuestion& question) override {
        // Recorded before the answer is chosen, so questions that fall back to No are counted too.
        questions.push_back(question);
        if (answers.empty()) {
            return OverwriteAnswer::No;
        }
        const OverwriteAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void pictureDone(const PictureReport& report) override { reports.push_back(report); }
    bool askOpenFolder(const std::string& message) override {
        // The run's wording is compared with its padding, in whichever test gets as far as the
        // closing question.
        EXPECT_EQ(message, "                 Generation process finish!\n"
                           "         Do you want to open destination folder?");
        ++closingAsked;
        return openFolder;
    }
    bool cancelRequested() override { return false; }
    void refreshList() override { ++refreshes; }
    void selectionChanged(int index) override { lastSelection = index; }
};

// One batch with its folder, layers, host and inputs. The order of the add calls is the order of
// inputs.pictures, and the indexes in newNames, questions and reports refer to that order.
struct Batch {
    TempDir dir;
    LayerStack stack = stampStack();
    ScriptedHost host;
    BatchInputs inputs;

    std::string addPicture(const std::string& name, int width = 40, int height = 30,
                           Rgb colour = {40, 90, 140}) {
        Picture picture;
        picture.color = solid(width, height, colour);
        const std::string path = dir.file(name);
        // The options are left at their defaults, so the name's extension is what selects the file
        // format.
        savePicture(picture, path, {});
        inputs.pictures.push_back(path);
        return path;
    }
    std::string addCopy(const std::string& source, const std::string& name) {
        const std::string path = dir.file(name);
        // The bytes are copied unchanged, which keeps metadata, tables and animation that saving a
        // decoded picture could lose. copy_file throws when the target exists, so a name can be
        // added once per batch.
        fs::copy_file(source, path);
        inputs.pictures.push_back(path);
        return path;
    }
    BatchResult run(int jobs = 1) {
        // Set again on each call, so a stack a test put into inputs is replaced by the batch's
        // own. A test that wants another stack has to construct BatchRun itself. inputs holds just
        // a pointer, so the stack must outlive the run.
        inputs.stack = &stack;
        inputs.jobs = jobs;
        return BatchRun(inputs, host).run();
    }
};

bool stamped(const FastBitmap& bitmap, int x, int y) {
    const Rgb c = pixelAt(bitmap, x, y);
    // The limits are loose because JPEG and palette outputs do not give back exactly 255, 0, 255.
    // The default source colour {40, 90, 140} fails on all three channels.
    return c.r > 200 && c.g < 60 && c.b > 200;
}

} // namespace

TEST(BatchRun, RefusalsAndTheirMessages) {
    Batch batch;
    batch.addPicture("a.bmp");
    LayerStack empty;
    // BatchRun is built directly here, because Batch::run would put the stamp stack back in place
    // of the empty one.
    batch.inputs.stack = &empty;
    BatchResult result = BatchRun(batch.inputs, batch.host).run();
    EXPECT_TRUE(result.refused);
    EXPECT_FALSE(result.RunCompleted);
    EXPECT_EQ(result.refusal, "There is no change on images. Please make related \n"
                              "setting become effective.");

    batch.inputs.destination = Destination::ToFolder;
    batch.inputs.folder = "";
    result = batch.run();
    EXPECT_EQ(result.refusal, "          Please select output folder!");

    // One missing level is made; two are refused.
    batch.inputs.folder = batch.dir.file("missing/deeper");
    result = batch.run();
    EXPECT_EQ(result.refusal, "          Error! current path is disabled!");
    EXPECT_FALSE(fs::exists(batch.dir.file("missing")));
    // Three refusals so far, and each also reached the user as one message.
    EXPECT_EQ(batch.host.messages.size(), 3u);

    batch.inputs.folder = batch.dir.file("made");
    result = batch.run();
    EXPECT_FALSE(result.refused);
    // The host's format was left at its default, which turns a.bmp into a.jpg.
    EXPECT_TRUE(fs::exists(batch.dir.file("made/a.jpg")));
}

TEST(BatchRun, KeepFormatAsksForEverySourceUntilYesToAll) {
    Batch batch;
    std::vector<std::string> sources;
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "d.bmp"}) {
        sources.push_back(batch.addPicture(name));
    }
    batch.host.settings.format = OutputFormat::Keep;
    // Three answers serve four pictures: a is written, b is declined, and Yes to all covers both c
    // and d. That makes three written and one declined.
    batch.host.answers = {OverwriteAnswer::Ok, OverwriteAnswer::No, OverwriteAnswer::YesToAll};
    const BatchResult result = batch.run();
    ASSERT_EQ(batch.host.questions.size(), 3u); // none after Yes to all
    EXPECT_EQ(batch.host.questions[0].message, "a.bmp\nalready exist,overwrite currently file?");
    // With the format kept and no output folder chosen, the output path is the source itself,
    // which is why even the first picture asks.
    EXPECT_EQ(batch.host.questions[0].outputPath, sources[0]);
    EXPECT_EQ(result.written, 3);
    EXPECT_EQ(result.declined, 1);
    // One refresh for the whole run rather than one per written file, after which the first row is
    // selected.
    EXPECT_EQ(batch.host.refreshes, 1);
    EXPECT_EQ(batch.host.lastSelection, 0);
    for (int i : {0, 2, 3}) {
        EXPECT_TRUE(stamped(loadPicture(sources[i]).color, 20, 15)) << i;
    }
    EXPECT_FALSE(stamped(loadPicture(sources[1]).color, 20, 15)); // No leaves it untouched
    EXPECT_EQ(batch.host.closingAsked, 1);
    EXPECT_TRUE(result.OpenFolderRequested);
    // The folder is reported with a trailing slash, which path().string() does not supply here.
    EXPECT_EQ(result.DestinationFolder, batch.dir.path().string() + "/");
}

// The closing question comes when more pictures were reached than were answered No. No, Ok, No
// reaches three with two No answers, so it is asked; No, Cancel reaches one with one No, so it is
// not. The picture at which Cancel is given does not count as reached.
TEST(BatchRun, ClosingQuestionFollowsTheNoAnswers) {
    struct Case {
        std::vector<OverwriteAnswer> answers;
        int closingAsked;
        int reached;
    };
    const std::vector<Case> cases = {
        {{OverwriteAnswer::No, OverwriteAnswer::No, OverwriteAnswer::No}, 0, 3},
        {{OverwriteAnswer::No, OverwriteAnswer::Ok, OverwriteAnswer::No}, 1, 3},
        {{OverwriteAnswer::Cancel}, 0, 0},
        {{OverwriteAnswer::No, OverwriteAnswer::Cancel}, 0, 1},
        {{OverwriteAnswer::Ok, OverwriteAnswer::Cancel}, 1, 1},
    };
    for (const Case& c : cases) {
        Batch batch;
        // The files' bytes before the run, to prove later that a declined or cancelled picture was
        // not even rewritten with the same content.
        std::vector<Bytes> before;
        for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
            before.push_back(readBytes(batch.addPicture(name)));
        }
        batch.host.settings.format = OutputFormat::Keep;
        batch.host.answers.assign(c.answers.begin(), c.answers.end());
        const BatchResult result = batch.run();
        EXPECT_EQ(batch.host.closingAsked, c.closingAsked);
        EXPECT_EQ(result.reached, c.reached);
        EXPECT_TRUE(result.RunCompleted);
        for (std::size_t i = 0; i < 3; ++i) {
            // Answer i belongs to picture i, because no case uses Yes to all. Pictures beyond the
            // last answer were not reached, so their files must equal the earlier bytes.
            const bool written = i < c.answers.size() && c.answers[i] == OverwriteAnswer::Ok;
            EXPECT_EQ(readBytes(batch.inputs.pictures[i]) == before[i], !written) << i;
        }
    }
}

TEST(BatchRun, FailingPictureIsSkippedAndCountsAsReached) {
    Batch batch;
    const std::string bad = batch.dir.file("bad.jpg");
    // Five bytes that begin like a JPEG but hold no picture, so loading fails after the file has
    // been found.
    writeBytes(bad, Bytes{0xFF, 0xD8, 0xFF, 0x00, 0x01});
    batch.inputs.pictures.push_back(bad);
    batch.addPicture("good.bmp");
    batch.host.settings.format = OutputFormat::Keep;
    const BatchResult result = batch.run();
    ASSERT_EQ(batch.host.reports.size(), 2u);
    EXPECT_EQ(batch.host.reports[0].status, PictureStatus::Failed);
    EXPECT_NE(batch.host.reports[0].reason.find("bad.jpg"), std::string::npos);
    // No answers were queued, so the host says No to good.bmp. It still gets its turn after the
    // failure before it.
    EXPECT_EQ(batch.host.reports[1].status, PictureStatus::Declined);
    EXPECT_EQ(result.reached, 2);
    EXPECT_EQ(batch.host.closingAsked, 1); // two reached, one No
}

TEST(BatchRun, TargetExtensionReplacesTheSourceOne) {
    Batch batch;
    batch.addPicture("IMG_01.JPEG");
    batch.host.settings.format = OutputFormat::Png;
    batch.run();
    const std::string out = batch.dir.file("IMG_01.png");
    ASSERT_TRUE(fs::exists(out));
    EXPECT_EQ(loadPicture(out).bitsPerPixel, 8); // a 256-colour palette PNG
    // IMG_01.png did not exist, so the run had nothing to ask and the host's fallback No played no
    // part.
    EXPECT_TRUE(batch.host.questions.empty());
}

TEST(BatchRun, LongNamesAreCutInTheQuestion) {
    Batch batch;
    const std::string name = std::string(37, 'n') + ".bmp"; // 41 characters
    batch.addPicture(name);
    batch.host.settings.format = OutputFormat::Keep;
    batch.run();
    ASSERT_EQ(batch.host.questions.size(), 1u);
    // The limit is 40 characters. The name has 41, so the final p is cut and the dots follow
    // ".bm".
    EXPECT_EQ(batch.host.questions[0].message,
              name.substr(0, 40) + "...\nalready exist,overwrite currently file?");
    // The whole name travels in the hint, so a shortened question still lets the user see which
    // file is meant.
    EXPECT_EQ(batch.host.questions[0].hint, name);

    Batch exact;
    exact.addPicture(std::string(36, 'n') + ".bmp"); // 40 characters stay whole
    exact.host.settings.format = OutputFormat::Keep;
    exact.run();
    // at throws if no question was asked, where plain indexing would read past the end of the
    // vector.
    EXPECT_TRUE(exact.host.questions.at(0).hint.empty());
}

TEST(BatchRun, RenameLayerNamesTheOutputsAndSameNamesAreReported) {
    Batch batch;
    auto rename = std::make_unique<TNameLayer>();
    rename->NamePattern = "trip";
    rename->ExtensionPattern = "*";
    batch.stack.push_back(std::move(rename));
    batch.addPicture("a.bmp", 40, 30, {10, 10, 10});
    batch.addPicture("b.bmp", 40, 30, {200, 200, 200});
    // Row i names picture i. Both rows give the same name, and the default format then turns it
    // into trip.jpg for both pictures.
    batch.inputs.newNames = {"trip.bmp", "trip.bmp"};
    batch.inputs.destination = Destination::ToFolder;
    batch.inputs.folder = batch.dir.file("out");
    // One answer is enough, since the first output finds no file of its name in the new folder.
    batch.host.answers = {OverwriteAnswer::Ok};
    const BatchResult result = batch.run(2);
    ASSERT_EQ(batch.host.questions.size(), 1u); // the second asks like any existing file
    EXPECT_EQ(batch.host.questions[0].index, 1);
    // The question for picture 1 points back to picture 0, whose output has the same name, so the
    // user can learn that the file in the way comes from this run.
    EXPECT_EQ(batch.host.questions[0].duplicateOf, 0);
    EXPECT_EQ(result.written, 2);
    EXPECT_EQ(batch.host.reports[1].duplicateOf, 0);
    // The first picture is dark at 10 and the second light at 200, so a red value above 150 shows
    // that the second output replaced the first.
    EXPECT_EQ(pixelAt(loadPicture(batch.dir.file("out/trip.jpg")).color, 1, 1).r > 150, true);

    // A picture without a row in the preview fails; the others go on.
    Batch missing;
    missing.stack.push_back(std::make_unique<TNameLayer>());
    missing.addPicture("a.bmp");
    missing.addPicture("b.bmp");
    // One row for two pictures: a.bmp becomes first.jpg, and b.bmp has no name to be written
    // under.
    missing.inputs.newNames = {"first.bmp"};
    const BatchResult partial = missing.run();
    EXPECT_EQ(partial.written, 1);
    EXPECT_EQ(partial.failed, 1);
    EXPECT_TRUE(fs::exists(missing.dir.file("first.jpg")));
}

TEST(BatchRun, MakerTagsOnlyWhereTheSourceNamesNoMaker) {
    Batch batch;
    batch.addCopy(fixture("exif/canon-all-fields.jpg"), "canon.jpg");
    // This picture is saved from bare pixels and so names no maker. It gets the program's own
    // Make, Model and Software, while the copied photo keeps the camera's.
    batch.addPicture("plain.png");
    batch.inputs.destination = Destination::ToFolder;
    batch.inputs.folder = batch.dir.file("out");
    batch.run();
    const TMyExif canon = parseExif(loadPicture(batch.dir.file("out/canon.jpg")).exif);
    EXPECT_EQ(canon.Make, "Canon");
    EXPECT_EQ(canon.Model, "Canon EOS 5D");
    const TMyExif plain = parseExif(loadPicture(batch.dir.file("out/plain.jpg")).exif);
    EXPECT_EQ(plain.Make, "Kvo");
    EXPECT_EQ(plain.Model, "Vexo Photo Studio");
    EXPECT_EQ(plain.Software, "Vexo VudizIvod");
}

TEST(BatchRun, SidewaysPhotoIsMarkedAtItsVisualCornerAndWrittenUpright) {
    Batch batch;
    // 0.9 of the shown 46 x 70 lands at about (41, 63), the lower right as a viewer sees it.
    // Placing the stamp by the stored 70 x 46 would put it in another corner once the picture is
    // turned.
    batch.stack = stampStack(6, 0.9, 0.9);
    // Stored 70 x 46 with Orientation 6: shown 46 x 70.
    batch.addCopy(fixture("exif/canon-all-fields.jpg"), "rose.jpg");
    batch.inputs.destination = Destination::ToFolder;
    batch.inputs.folder = batch.dir.file("out");
    batch.run();
    const Picture out = loadPicture(batch.dir.file("out/rose.jpg"));
    ASSERT_EQ(out.width(), 46);
    ASSERT_EQ(out.height(), 70);
    EXPECT_TRUE(stamped(out.color, 41, 63));
    // The opposite corner, a tenth of the way across and down, has to stay clear.
    EXPECT_FALSE(stamped(out.color, 4, 6));
    // The pixels have been turned, so the tag must say upright. If 6 were left in place, a viewer
    // would turn the picture a second time.
    EXPECT_EQ(parseExif(out.exif).Orientation, 1);
}

TEST(BatchRun, ColourProfileIsKept) {
    const Picture source = loadPicture(fixture("jpeg/rose-with-icc.jpg"));
    // Without a profile in the source, the comparison below would hold for two empty ones and
    // prove nothing.
    ASSERT_FALSE(source.icc.empty());
    for (const OutputFormat format : {OutputFormat::Jpeg, OutputFormat::Png, OutputFormat::Tiff}) {
        Batch batch;
        batch.addCopy(fixture("jpeg/rose-with-icc.jpg"), "rose.jpg");
        batch.inputs.destination = Destination::ToFolder;
        batch.inputs.folder = batch.dir.file("out");
        batch.host.settings.format = format;
        batch.run();
        // targetExtension gives the extension without its dot, which is why the dot is part of the
        // name here.
        const std::string out = batch.dir.file("out/rose." + targetExtension(format));
        EXPECT_EQ(loadPicture(out).icc, source.icc) << out;
    }
}

TEST(BatchRun, OneFrameGifWrittenAsJpeg) {
    Batch batch;
    batch.stack = stampStack(2);
    batch.addCopy(fixture("gif/single-frame-four-colours.gif"), "one.gif");
    // The settings keep their defaults, so the output is one.jpg beside the source: a new name,
    // and no question.
    batch.run();
    const Picture out = loadPicture(batch.dir.file("one.jpg"));
    EXPECT_EQ(out.format, "JPEG");
}

TEST(BatchRun, AnimatedGifKeepsFramesDelaysAndLooping) {
    for (const PaletteMethod method :
         {PaletteMethod::Adapt, PaletteMethod::Optimize, PaletteMethod::Jitter}) {
        Batch batch;
        batch.stack = stampStack(2);
        batch.addCopy(fixture("gif/animation-3-frames-disposals-transparent-loop.gif"), "a.gif");
        batch.host.settings.format = OutputFormat::Gif;
        batch.host.settings.gifAnimation = method;
        // The output is a GIF of the same name and lands on its source, so it has to be allowed.
        // The fallback No would leave the fixture itself to be read back below.
        batch.host.answers = {OverwriteAnswer::Ok};
        batch.run();
        const Picture out = loadPicture(batch.inputs.pictures[0]);
        ASSERT_EQ(out.frames.size(), 3u);
        // A loop count of 0 in a GIF means repeat without end.
        EXPECT_EQ(out.loopCount, 0);
        // GIF delays count hundredths of a second. They differ from frame to frame, so a swapped
        // or shared delay would show.
        const int delays[] = {10, 20, 30};
        for (std::size_t f = 0; f < 3; ++f) {
            EXPECT_EQ(out.frames[f].control.delay, delays[f]);
        }
        if (method != PaletteMethod::Jitter) { // the web palette has magenta exactly
            // A stored frame may cover just the part that changes, so the frames are first
            // composed into whole pictures. The stamp has to be visible in each of them, not just
            // in the first.
            for (const AnimationFrame& frame : composeFrames(out)) {
                EXPECT_TRUE(stamped(frame.image, 4, 3));
            }
        }
    }
}

TEST(BatchRun, OneFrameGifAsGifTakesTheGifGroup) {
    Batch batch;
    batch.addCopy(fixture("gif/single-frame-four-colours.gif"), "one.gif");
    batch.host.settings.format = OutputFormat::Gif;
    // Two settings exist for GIF colours: gifAnimation serves the animated source in the test
    // above, and this one serves a picture with a single frame.
    batch.host.settings.gif = GifColours::Monochrome;
    batch.host.answers = {OverwriteAnswer::Ok};
    batch.run();
    const Picture out = loadPicture(batch.inputs.pictures[0]);
    // A GIF can carry its colours in a frame's own palette or in the global one. The sizes are
    // added so that the check holds wherever the writer put them.
    EXPECT_LE(out.palette.size() + out.globalPalette.size(), 4u);
}

// Outputs that land on sources of the same run: every picture is marked from its
// source as it was when the run started, whatever the order and the number of jobs.
TEST(BatchRun, EveryPictureIsMarkedFromItsOriginalSource) {
    struct Case {
        const char* what;
        std::vector<std::string> sources;
        std::vector<std::string> newNames;
    };
    // Take the swap: a is red and b is green. If a's output replaced b.bmp at once, b would then
    // be read as red and a.bmp would come out red, where green is expected. The other cases
    // stretch this over longer chains and a closed ring.
    const Case cases[] = {
        {"each output lands on the next source",
         {"IMG_001.bmp", "IMG_002.bmp", "IMG_003.bmp"},
         {"IMG_002.bmp", "IMG_003.bmp", "IMG_004.bmp"}},
        {"two pictures swap names", {"a.bmp", "b.bmp"}, {"b.bmp", "a.bmp"}},
        {"a ring of three", {"a.bmp", "b.bmp", "c.bmp"}, {"c.bmp", "a.bmp", "b.bmp"}},
        {"outputs land on earlier sources",
         {"a.bmp", "b.bmp", "c.bmp"},
         {"x.bmp", "a.bmp", "b.bmp"}},
    };
    // One strong channel per picture, so a corner pixel identifies its source.
    const Rgb colours[] = {{200, 10, 10}, {10, 200, 10}, {10, 10, 200}};
    for (const Case& c : cases) {
        // More jobs than one let pictures be worked on side by side, and the outcome must not
        // depend on which is ready first.
        for (const int jobs : {1, 2, 3}) {
            Batch batch;
            batch.stack.push_back(std::make_unique<TNameLayer>());
            for (std::size_t i = 0; i < c.sources.size(); ++i) {
                batch.addPicture(c.sources[i], 40, 30, colours[i]);
            }
            batch.inputs.newNames = c.newNames;
            batch.host.settings.format = OutputFormat::Keep;
            // The outputs land on existing files in most places, and one Yes to all clears the way
            // for the rest of the run.
            batch.host.answers = {OverwriteAnswer::YesToAll};
            const BatchResult result = batch.run(jobs);
            EXPECT_EQ(result.written, int(c.sources.size())) << c.what << ", jobs " << jobs;
            EXPECT_EQ(result.failed, 0) << c.what;
            for (std::size_t i = 0; i < c.newNames.size(); ++i) {
                const FastBitmap out = loadPicture(batch.dir.file(c.newNames[i])).color;
                // Compared exactly, since BMP stores pixels without loss and (1, 1) lies well
                // outside the stamp.
                EXPECT_EQ(pixelAt(out, 1, 1), colours[i]) << c.what << ": " << c.newNames[i];
                // Marked once: the stamp of a second run over it would not change the
                // corner, so the corner says where it came from and this says it ran.
                EXPECT_TRUE(stamped(out, 20, 15)) << c.what << ": " << c.newNames[i];
            }
            for (const auto& entry : fs::directory_iterator(batch.dir.path())) {
                // The test adds no names that begin with a dot, so such a file would be something
                // the run had put aside and left behind.
                EXPECT_NE(entry.path().filename().string().front(), '.') << c.what;
            }
        }
    }
}

// The question for a source of a later picture names both files; a run that stops
// before that picture writes nothing over it.
TEST(BatchRun, AnOutputWaitingForASourceIsDroppedWhenTheRunStopsBeforeIt) {
    for (const int jobs : {1, 2}) {
        Batch batch;
        batch.stack.push_back(std::make_unique<TNameLayer>());
        batch.addPicture("IMG_001.bmp", 40, 30, {200, 10, 10});
        const std::string second = batch.addPicture("IMG_002.bmp", 40, 30, {10, 200, 10});
        batch.addPicture("IMG_003.bmp", 40, 30, {10, 10, 200});
        batch.inputs.newNames = {"IMG_002.bmp", "IMG_003.bmp", "IMG_004.bmp"};
        batch.host.settings.format = OutputFormat::Keep;
        const Bytes original = readBytes(second);
        // OK for the first picture, Cancel at the second.
        batch.host.answers = {OverwriteAnswer::Ok, OverwriteAnswer::Cancel};
        const BatchResult result = batch.run(jobs);
        ASSERT_GE(batch.host.questions.size(), 1u);
        EXPECT_EQ(batch.host.questions[0].message,
                  "IMG_002.bmp, a picture of this run not yet marked, would be replaced by the "
                  "result of IMG_001.bmp");
        // sourceOf is the index of the picture whose file would be replaced, here the second one.
        EXPECT_EQ(batch.host.questions[0].sourceOf, 1);
        EXPECT_TRUE(result.cancelled);
        // The first output was accepted, but it has to wait because IMG_002.bmp is still needed as
        // a source. Cancel comes before that picture is marked, so the waiting output is dropped
        // and its picture counts as failed, not as written.
        EXPECT_EQ(result.written, 0);
        EXPECT_EQ(result.failed, 1);
        ASSERT_FALSE(result.reports.empty());
        EXPECT_NE(
            result.reports[0].reason.find("a picture of this run whose output was not written"),
            std::string::npos)
            << result.reports[0].reason;
        EXPECT_TRUE(readBytes(second) == original) << jobs;
        EXPECT_FALSE(fs::exists(batch.dir.file("IMG_004.bmp")));
    }
}

// A picture whose output was declined lives only in its file: an output that would
// replace that file is not written (nor asked about), and so on round a ring, so that
// every picture still exists somewhere.
TEST(BatchRun, ADeclinedPicturesFileIsKeptAsOneNotYetRead) {
    for (const int jobs : {1, 2}) {
        Batch batch;
        batch.stack.push_back(std::make_unique<TNameLayer>());
        std::vector<Bytes> originals;
        const Rgb colours[] = {{200, 10, 10}, {10, 200, 10}, {10, 10, 200}};
        for (int i = 0; i < 3; ++i) {
            originals.push_back(readBytes(
                batch.addPicture("p" + std::to_string(i + 1) + ".bmp", 40, 30, colours[i])));
        }
        batch.inputs.newNames = {"p2.bmp", "p3.bmp", "p1.bmp"};
        batch.host.settings.format = OutputFormat::Keep;
        // The names form a ring: p1 goes to p2, p2 to p3, p3 to p1. No for p1 means p1.bmp must
        // stay, so p3's output fails without a question. p3 then exists only in p3.bmp, so p2's
        // accepted output is dropped too. That gives one declined, two failed, and a third answer
        // left unused.
        batch.host.answers = {OverwriteAnswer::No, OverwriteAnswer::Ok, OverwriteAnswer::Ok};
        const BatchResult result = batch.run(jobs);
        EXPECT_EQ(batch.host.questions.size(), 2u) << jobs; // p3's output is not asked about
        EXPECT_EQ(result.written, 0) << jobs;
        EXPECT_EQ(result.declined, 1) << jobs;
        EXPECT_EQ(result.failed, 2) << jobs;
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(readBytes(batch.dir.file("p" + std::to_string(i + 1) + ".bmp")) ==
                        originals[std::size_t(i)])
                << "p" << i + 1 << ", jobs " << jobs;
        }
    }
}

// A picture converted onto the name of another source of the run (photo.bmp written
// as photo.jpg beside photo.jpg): the JPEG is marked from its original, and the later
// output of the same name wins, as the question warned.
TEST(BatchRun, ConversionOntoAnotherSourceKeepsThatSourceUntilItIsMarked) {
    Batch batch;
    batch.addPicture("photo.bmp", 40, 30, {200, 10, 10});
    Picture jpeg;
    jpeg.color = solid(40, 30, {10, 200, 10});
    savePicture(jpeg, batch.dir.file("photo.jpg"), {});
    // Second in the list, so the bitmap's output aims at this file before the JPEG has had its
    // turn.
    batch.inputs.pictures.push_back(batch.dir.file("photo.jpg"));
    batch.host.settings.format = OutputFormat::Jpeg;
    batch.host.answers = {OverwriteAnswer::YesToAll};
    const BatchResult result = batch.run(2);
    // Both outputs count as written although one file remains, and the shared name is counted once
    // as a clash.
    EXPECT_EQ(result.written, 2);
    EXPECT_EQ(result.clashes, 1);
    const FastBitmap out = loadPicture(batch.dir.file("photo.jpg")).color;
    const Rgb corner = pixelAt(out, 1, 1);
    // JPEG shifts colours a little, so limits are used in place of exact values. A red source
    // would give about 200 here.
    EXPECT_LT(corner.r, 40); // the green JPEG, not the red bitmap
    EXPECT_GT(corner.g, 170);
    EXPECT_TRUE(fs::exists(batch.dir.file("photo.bmp")));
}

TEST(BatchRun, NewNamesThatLeaveTheFolderAreRefusedBeforeTheRun) {
    // The last name is built with its length of 7, so the zero byte inside it is kept. Without the
    // count the string would end after the a and be an ordinary name.
    for (const std::string& bad :
         {std::string("../victim.bmp"), std::string("sub/x.bmp"), std::string(".."),
          std::string(""), std::string("a\0b.bmp", 7)}) {
        Batch batch;
        batch.stack.push_back(std::make_unique<TNameLayer>());
        batch.addPicture("a.bmp");
        batch.inputs.newNames = {bad};
        const BatchResult result = batch.run();
        EXPECT_TRUE(result.refused) << bad;
        EXPECT_NE(result.refusal.find("a new name"), std::string::npos) << result.refusal;
        // No reports at all: the run was turned down before it dealt with a single picture.
        EXPECT_TRUE(batch.host.reports.empty());
    }
    // The rules' patterns are checked the same way.
    Batch batch;
    batch.stack.push_back(std::make_unique<TNameLayer>());
    batch.addPicture("a.bmp");
    RenameRules rules;
    rules.setNamePattern("../victim");
    // newNames is left empty here, so the names would come from the rules, and the refusal must
    // come from the pattern.
    batch.inputs.rename = rules;
    EXPECT_TRUE(batch.run().refused);
    EXPECT_FALSE(fs::exists(batch.dir.path().parent_path() / "victim.bmp"));
}

// A file that cannot be read is no picture of the list: it takes no number.
TEST(BatchRun, UnreadableFilesTakeNoRenameNumber) {
    for (const int jobs : {1, 3}) {
        Batch batch;
        batch.stack.push_back(std::make_unique<TNameLayer>());
        batch.addPicture("a.bmp");
        writeBytes(batch.dir.file("broken.bmp"), Bytes{'n', 'o', 'p', 'e'});
        batch.inputs.pictures.push_back(batch.dir.file("broken.bmp"));
        batch.addPicture("b.bmp");
        RenameRules rules;
        // The star stands for the source's name and the hash for a number counted from 0.
        // broken.bmp is second in the list, so numbering by list position would give b_2; skipping
        // it gives b_1.
        rules.setNamePattern("*_#");
        batch.inputs.rename = rules;
        batch.inputs.destination = Destination::ToFolder;
        batch.inputs.folder = batch.dir.file("out");
        const BatchResult result = batch.run(jobs);
        EXPECT_EQ(result.written, 2);
        EXPECT_EQ(result.failed, 1);
        EXPECT_TRUE(fs::exists(batch.dir.file("out/a_0.jpg")));
        EXPECT_TRUE(fs::exists(batch.dir.file("out/b_1.jpg"))) << jobs;
    }
}

TEST(BatchRun, CancelStopsBeforeTheNextPictureAndCompletesTheRun) {
    // Asks to stop as soon as one picture has started. That picture is still finished, and the
    // request takes effect before the next one.
    class CancellingHost : public ScriptedHost {
    public:
        int started = 0;
        void pictureStarted(int, int, int) override { ++started; }
        bool cancelRequested() override { return started >= 1; }
    };
    Batch batch;
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
        batch.addPicture(name);
    }
    const Bytes untouched = readBytes(batch.inputs.pictures[1]);
    CancellingHost host;
    host.settings.format = OutputFormat::Keep;
    host.answers = {OverwriteAnswer::YesToAll};
    // This host is not the batch's own, so the stack and the jobs that Batch::run would set are
    // filled in by hand.
    batch.inputs.stack = &batch.stack;
    batch.inputs.jobs = 2;
    const BatchResult result = BatchRun(batch.inputs, host).run();
    // A cancelled run still counts as completed. The flag stays false when the run is refused, as
    // the refusal test shows.
    EXPECT_TRUE(result.RunCompleted);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.reached, 1);
    EXPECT_EQ(result.written, 1);
    // One picture was reached and none was answered No, so the closing question is asked even
    // after a cancel.
    EXPECT_EQ(host.closingAsked, 1);
    EXPECT_TRUE(readBytes(batch.inputs.pictures[1]) == untouched);
}

TEST(BatchRun, KeptFormatKeepsTheSourcesQualityAndDepth) {
    Batch batch;
    Picture photo;
    photo.color = gradientBitmap(64, 48);
    WriteOptions seventy;
    seventy.quality = 70;
    savePicture(photo, batch.dir.file("q70.jpg"), seventy);
    batch.inputs.pictures.push_back(batch.dir.file("q70.jpg"));
    WriteOptions palette;
    palette.bits = 8;
    savePicture(photo, batch.dir.file("palette.png"), palette);
    batch.inputs.pictures.push_back(batch.dir.file("palette.png"));
    batch.host.settings.format = OutputFormat::Keep;
    // Both outputs replace their sources, so the files read below are the written ones only if
    // overwriting is allowed.
    batch.host.answers = {OverwriteAnswer::YesToAll};
    batch.run();
    // A JPEG stores no quality number, so the value is estimated from the written bytes. Saving at
    // 70 and estimating 70 again shows that the source's quality was carried over.
    EXPECT_EQ(estimateJpegQuality(readBytes(batch.dir.file("q70.jpg"))), 70);
    // The stamp adds a colour of its own, yet the file must stay a palette picture and not grow to
    // full colour.
    EXPECT_EQ(loadPicture(batch.dir.file("palette.png")).bitsPerPixel, 8);
    // The writer was the general branch's: a JPEG named .jpg gets the maker tags.
    EXPECT_EQ(parseExif(loadPicture(batch.dir.file("q70.jpg")).exif).Make, "Kvo");
}

// A JPEG's chroma sampling is kept as well, except greyscale: the design may draw in
// colour.
TEST(BatchRun, KeptFormatKeepsTheSourcesChromaSamplingButNotGrey) {
    // The sampling of the source, then the one expected in the output. Grey has no colour channels
    // for the magenta stamp, so it is written as 4:2:0.
    const std::pair<ChromaSampling, ChromaSampling> cases[] = {
        {ChromaSampling::S444, ChromaSampling::S444},
        {ChromaSampling::S422, ChromaSampling::S422},
        {ChromaSampling::Grey, ChromaSampling::S420},
    };
    for (const auto& [source, written] : cases) {
        Batch batch;
        Picture photo;
        photo.color = gradientBitmap(64, 48);
        WriteOptions options;
        options.jpegSampling = source;
        savePicture(photo, batch.dir.file("photo.jpg"), options);
        batch.inputs.pictures.push_back(batch.dir.file("photo.jpg"));
        batch.host.settings.format = OutputFormat::Keep;
        batch.host.answers = {OverwriteAnswer::YesToAll};
        batch.run();
        const std::optional<JpegLayout> layout = jpegLayout(readBytes(batch.dir.file("photo.jpg")));
        // jpegLayout returns an optional, so the test has to stop here when it is empty, before
        // the value is used.
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->sampling, written);
    }
}

// Written again in its own format, a picture keeps what the design does not change,
// and the run says what the format's writer cannot keep.
TEST(BatchRun, KeptFormatKeepsTransparencyAndSaysWhatItLoses) {
    struct Case {
        const char* fixture;
        const char* name;
        const char* warning; // "" for none
    };
    // The warnings are matched by a fragment. An empty one means that the writer keeps what the
    // source holds, and the run must then stay silent.
    const Case cases[] = {
        {"png/rgba-8bit.png", "rgba.png", ""},
        {"png/rgb-16bit.png", "deep.png", "its 16-bit samples are written with 8 bits"},
        {"tiff/multipage.tif", "pages.tif", "only the first of its"},
        {"ico/three-sizes-32-bit.ico", "sizes.ico", "only one of its 3 icon sizes is written"},
        {"png/rgb-8bit.png", "plain.png", ""},
    };
    for (const Case& c : cases) {
        Batch batch;
        const std::string path = batch.addCopy(fixture(c.fixture), c.name);
        const Picture before = loadPicture(path);
        batch.host.settings.format = OutputFormat::Keep;
        batch.host.answers = {OverwriteAnswer::YesToAll};
        const BatchResult result = batch.run();
        // The test stops here if nothing was written, because the checks below describe the
        // written file.
        ASSERT_EQ(result.written, 1) << c.name;
        const std::vector<std::string>& warnings = result.reports[0].warnings;
        if (*c.warning == '\0') {
            // front is evaluated only when the expectation fails, and then there is at least one
            // warning to show.
            EXPECT_TRUE(warnings.empty()) << c.name << ": " << warnings.front();
        } else {
            ASSERT_EQ(warnings.size(), 1u) << c.name;
            EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
            EXPECT_EQ(result.warnings, 1);
        }
        if (before.hasAlpha()) {
            // The corners no layer drew on keep their colour and alpha; the stamp
            // in the middle is opaque.
            const Picture after = loadPicture(path);
            ASSERT_TRUE(after.hasAlpha()) << c.name;
            const std::size_t corner = 0;
            EXPECT_EQ(after.alpha[corner], before.alpha[corner]);
            EXPECT_EQ(pixelAt(after.color, 0, 0), pixelAt(before.color, 0, 0));
            const int w = after.width();
            // Alpha is a flat array, one value per pixel, row after row. The middle is therefore
            // half the height times the width, plus half the width.
            const std::size_t middle = std::size_t(after.height() / 2) * w + w / 2;
            EXPECT_EQ(after.alpha[middle], 255);
            EXPECT_TRUE(stamped(after.color, w / 2, after.height() / 2));
        }
    }
}

// A memory budget smaller than any picture: one picture at a time, the same files.
TEST(BatchRun, PicturesWaitForMemoryAndAreAllWritten) {
    // Filled by the first budget's outputs. The later budgets must give the same bytes, so waiting
    // for memory may change the timing but not the files.
    std::vector<Bytes> reference;
    for (const std::size_t budget :
         {std::size_t(0), std::size_t(1), std::size_t(40 * 30 * 8 * 2)}) {
        Batch batch;
        for (int i = 0; i < 6; ++i) {
            // Red runs from 0 to 200 in steps of 40. It fits a byte and makes the six pictures
            // differ, so outputs written under each other's names would not match the reference.
            batch.addPicture("p" + std::to_string(i) + ".bmp", 40, 30,
                             {static_cast<std::uint8_t>(40 * i), 80, 90});
        }
        batch.inputs.destination = Destination::ToFolder;
        batch.inputs.folder = batch.dir.file("out");
        batch.inputs.memoryBudget = budget;
        // Three jobs compete for the budget. With a budget of 1 byte no picture fits, so one has
        // to be let through on its own or the run would wait for ever.
        const BatchResult result = batch.run(3);
        EXPECT_EQ(result.written, 6) << budget;
        std::vector<Bytes> outputs;
        for (int i = 0; i < 6; ++i) {
            outputs.push_back(readBytes(batch.dir.file("out/p" + std::to_string(i) + ".jpg")));
        }
        if (reference.empty()) {
            reference = outputs;
        }
        EXPECT_TRUE(outputs == reference) << budget;
    }
}

// A JPEG written as JPEG at the quality its tables were made for is marked block by
// block: its own tables, and every block away from the stamp as it was. Anything that
// changes every block, or asks for other tables or sampling, decodes it whole.
TEST(BatchRun, JpegsAreMarkedBlockByBlockWhereTheirOwnTablesServe) {
    // One source layout, the settings it is written with, and whether the block route is expected.
    // blocksAllowed is the caller's switch and byBlocks is the outcome.
    struct Case {
        const char* name;
        JpegFileLayout layout;
        OutputFormat format;
        int qualityChange; // for the JPEG entry: added to the source's quality
        bool resize;
        bool blocksAllowed;
        bool byBlocks;
    };
    // After the width and height come the luminance sampling factors across and down: 2 and 1 for
    // 4:2:2, 2 and 2 for 4:2:0, 1 and 1 for 4:4:4, and zeros for grey.
    const Case cases[] = {
        {"kept 4:2:2", {"", 96, 64, 2, 1}, OutputFormat::Keep, 0, false, true, true},
        {"kept progressive 4:2:0",
         {"", 96, 64, 2, 2, true},
         OutputFormat::Keep,
         0,
         false,
         true,
         true},
        {"JPEG entry at its quality", {"", 96, 64, 2, 2}, OutputFormat::Jpeg, 0, false, true, true},
        {"JPEG entry at another quality",
         {"", 96, 64, 2, 2},
         OutputFormat::Jpeg,
         3,
         false,
         true,
         false},
        {"JPEG entry, 4:4:4 source", {"", 96, 64, 1, 1}, OutputFormat::Jpeg, 0, false, true, false},
        {"kept grey, written in colour",
         {"", 96, 64, 0, 0},
         OutputFormat::Keep,
         0,
         false,
         true,
         true},
        {"JPEG entry, grey source", {"", 96, 64, 0, 0}, OutputFormat::Jpeg, 0, false, true, true},
        {"kept, resized", {"", 96, 64, 2, 1}, OutputFormat::Keep, 0, true, true, false},
        {"kept, turned off", {"", 96, 64, 2, 1}, OutputFormat::Keep, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Batch batch;
        batch.stack = stampStack(6, 0.25, 0.5);
        if (c.resize) {
            auto resize = std::make_unique<TResizeLayer>();
            // The new size equals the old one. The picture's dimensions do not change, yet a
            // resize layer alone is enough to have it decoded whole.
            resize->Settings.NewWidth = 96;
            resize->Settings.NewHeight = 64;
            batch.stack.push_back(std::move(resize));
        }
        JpegExtras extras;
        extras.flatTable = 6; // no table libjpeg makes for a quality
        const Bytes source = encodeJpeg(detailedPattern(96, 64), c.layout, 90, extras);
        const std::string path = batch.dir.file("photo.jpg");
        writeBytes(path, source);
        batch.inputs.pictures.push_back(path);
        batch.inputs.destination = Destination::ToFolder;
        batch.inputs.folder = batch.dir.file("out");
        batch.inputs.jpegBlocks = c.blocksAllowed;
        batch.host.settings.format = c.format;
        // The estimate makes the JPEG entry ask for just the quality the source's tables stand
        // for. Adding 3 asks for other tables, which rules the block route out.
        batch.host.settings.jpegQuality = estimateJpegQuality(source) + c.qualityChange;
        ASSERT_EQ(batch.run().written, 1);

        const Bytes written = readBytes(batch.dir.file("out/photo.jpg"));
        const JpegBlocks before = readJpegBlocks(source);
        const JpegBlocks after = readJpegBlocks(written);
        // The source's flat table is not one that a quality setting produces, so an equal table
        // means it was carried over and not rebuilt to the same values by chance.
        EXPECT_EQ(after.table0 == before.table0, c.byBlocks);
        const Picture out = loadPicture(batch.dir.file("out/photo.jpg"));
        ASSERT_EQ(out.width(), 96);
        // 0.25 of 96 and 0.5 of 64 give (24, 32). This check and the next hold for both routes,
        // since the picture has to look the same whichever was taken.
        EXPECT_TRUE(stamped(out.color, 24, 32));
        EXPECT_FALSE(stamped(out.color, 70, 32));
        if (!c.byBlocks) {
            continue;
        }
        // The stamp covers columns 21 to 26 and rows 29 to 34: only the MCUs there
        // may differ.
        // A grey source's one component is the colour output's luminance.
        const std::size_t shared = std::min(after.components.size(), before.components.size());
        // An MCU spans 8 pixels times the luminance factors, so 4:2:2 gives 16 x 8 and 4:2:0 gives
        // 16 x 16. Blocks inside one MCU may change together.
        const int mcuWidth = 8 * after.components[0].h;
        const int mcuHeight = 8 * after.components[0].v;
        int changed = 0;
        int changedAway = 0;
        for (std::size_t k = 0; k < shared; ++k) {
            const JpegBlocks::Component& component = after.components[k];
            for (int by = 0; by < component.down; ++by) {
                for (int bx = 0; bx < component.across; ++bx) {
                    if (component.at(bx, by) == before.components[k].at(bx, by)) {
                        continue;
                    }
                    ++changed;
                    // The division comes first and drops the remainder, which turns a block index
                    // into an MCU column, then into that column's left edge. For h = 2, block 3
                    // gives 1 and so x = 16, covering 16 to 31, which meets the stamp. Block 4
                    // gives x = 32, which lies past it.
                    const int x = bx / component.h * mcuWidth;
                    const int y = by / component.v * mcuHeight;
                    // Adds 1 when the MCU ends before the stamp begins or starts after it ends, in
                    // either direction.
                    changedAway += x + mcuWidth <= 21 || x > 26 || y + mcuHeight <= 29 || y > 34;
                }
            }
        }
        // Without this, a file copied through unmarked would also pass the check that nothing
        // changed elsewhere.
        EXPECT_GT(changed, 0);
        EXPECT_EQ(changedAway, 0);
    }
}

TEST(BatchRun, JpegsMarkedBlockByBlockKeepTheirMetadata) {
    Batch batch;
    const std::string rose = batch.addCopy(fixture("jpeg/rose-with-icc.jpg"), "rose.jpg");
    const std::string note = batch.addCopy(fixture("exif/unicode-comment-le.jpg"), "note.jpg");
    batch.inputs.destination = Destination::ToFolder;
    batch.inputs.folder = batch.dir.file("out");
    batch.host.settings.format = OutputFormat::Keep;
    ASSERT_EQ(batch.run().written, 2);
    const Picture roseOut = loadPicture(batch.dir.file("out/rose.jpg"));
    // The block route has to carry the source's profile into the new file just as the
    // whole-picture route does.
    EXPECT_EQ(roseOut.icc, loadPicture(rose).icc);
    EXPECT_TRUE(stamped(roseOut.color, 35, 23));
    const TMyExif before = parseExif(loadPicture(note).exif);
    const TMyExif after = parseExif(loadPicture(batch.dir.file("out/note.jpg")).exif);
    // Two missing comments would compare as equal, so the source is first shown to have one.
    EXPECT_FALSE(before.UserComment.empty());
    EXPECT_EQ(after.UserComment, before.UserComment);
    EXPECT_EQ(after.Make, before.Make);
}

// The settings are read again when a picture is decided: blocks marked for a quality
// that is no longer the one asked for are not written; the picture is composed anew.
TEST(BatchRun, BlocksMarkedForAnotherQualityAreComposedAnew) {
    // Returns the settings as they are on the first call and with a quality 5 lower on the later
    // ones. The change is made to a copy, so it does not add up from call to call.
    class ChangingHost : public ScriptedHost {
    public:
        int calls = 0;
        OutputSettings outputSettings() override {
            OutputSettings now = settings;
            // The counter is compared before it is raised, so the first call sees 0 and subtracts
            // nothing.
            now.jpegQuality -= calls++ > 0 ? 5 : 0;
            return now;
        }
    };
    TempDir dir;
    JpegExtras extras;
    extras.flatTable = 6;
    const Bytes source = encodeJpeg(detailedPattern(64, 48), {"", 64, 48, 2, 2}, 90, extras);
    writeBytes(dir.file("photo.jpg"), source);
    // Declared before the run and kept in this scope, because inputs stores only its address.
    const LayerStack stack = stampStack();
    ChangingHost host;
    host.settings.format = OutputFormat::Jpeg;
    host.settings.jpegQuality = estimateJpegQuality(source);
    BatchInputs inputs;
    inputs.pictures = {dir.file("photo.jpg")};
    inputs.stack = &stack;
    inputs.destination = Destination::ToFolder;
    inputs.folder = dir.file("out");
    ASSERT_EQ(BatchRun(inputs, host).run().written, 1);
    const Bytes written = readBytes(dir.file("out/photo.jpg"));
    // The block route would have kept the source's flat table, so a different one shows that the
    // marked blocks were set aside.
    EXPECT_NE(readJpegBlocks(written).table0, readJpegBlocks(source).table0);
    // The file follows the later, lower setting, although the work had begun under the first.
    EXPECT_EQ(estimateJpegQuality(written), host.settings.jpegQuality - 5);
    // The stamp must be there as well: composing anew repeats the marking and does not just encode
    // the source again.
    EXPECT_TRUE(stamped(loadPicture(dir.file("out/photo.jpg")).color, 32, 24));
}
