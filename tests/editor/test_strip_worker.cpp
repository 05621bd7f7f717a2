/*
 * Checks the background thread that draws a strip of watermark pictures, first alone and then
 * inside the library that uses it. start() takes a generation number and a list of paths; the
 * worker queues one result per path, marked with that number and the path's index, and sends
 * notices from its own thread. take() empties the queue. The library raises the generation at each
 * category switch, so results of an earlier listing can be told apart.
 */
#include "LibraryTestFiles.h"
#include "editor/library/StripGeometry.h"
#include "editor/library/StripWorker.h"
#include "editor/library/WatermarkLibrary.h"
#include "support/TestSupport.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace lumigraf::editor::test {
namespace {

namespace fs = std::filesystem;
using lumigraf::test::pixelAt;
using lumigraf::test::TempDir;

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

// The returned order is the order of the result indexes. One flat colour per folder lets a single
// pixel tell where a box came from, and a larger side gives the worker more to do.
std::vector<std::string> writePictures(const std::string& folder, int count, Rgb colour,
                                       int side = 40) {
    fs::create_directories(folder);
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        paths.push_back(folder + "/p" + std::to_string(i) + ".png");
        writeFlatPicture(paths.back(), side, side, colour);
    }
    return paths;
}

TEST(StripWorker, QueuesEveryPictureInOrderUnderItsGeneration) {
    TempDir dir;
    std::vector<std::string> paths = writePictures(dir.file("a"), 5, kRed);
    // A file that is no picture, in the middle of the list: it still gets a result, with drawn()
    // false, so the indexes of the others do not shift.
    paths.insert(paths.begin() + 2, dir.file("a/readme.txt"));
    writeText(paths[2], "x");
    // Atomic because the worker's thread counts it up. It is declared before the worker and so
    // outlives it.
    std::atomic<int> notices = 0;
    StripWorker worker([&] { ++notices; });
    worker.start(7, paths);
    worker.wait();
    EXPECT_FALSE(worker.DrawingActive());
    const std::vector<StripResult> results = worker.take();
    ASSERT_EQ(results.size(), paths.size());
    for (std::size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].generation, 7u);
        EXPECT_EQ(results[i].index, int(i));
        EXPECT_EQ(results[i].drawn(), i != 2) << i;
    }
    EXPECT_GE(notices.load(), 1);
    EXPECT_TRUE(worker.take().empty());
}

TEST(StripWorker, StopDropsWhatTheListingQueued) {
    TempDir dir;
    const std::vector<std::string> paths = writePictures(dir.file("a"), 20, kRed, 200);
    StripWorker worker;
    worker.start(1, paths);
    // However many of the 20 boxes were drawn by now, stop() leaves none to take, and the worker
    // can be started again.
    worker.stop();
    EXPECT_FALSE(worker.DrawingActive());
    EXPECT_TRUE(worker.take().empty());
    worker.start(2, {paths[0]});
    worker.wait();
    const std::vector<StripResult> results = worker.take();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].generation, 2u);
}

TEST(StripWorker, EachBoxIsQueuedAsSoonAsItIsDrawn) {
    TempDir dir;
    const std::vector<std::string> paths = writePictures(dir.file("a"), 12, kRed, 100);
    // The callback needs the worker before it is constructed. self is set before start(), so it is
    // valid when the first notice comes.
    StripWorker* self = nullptr;
    std::vector<std::size_t> batches; // written on the worker's thread only
    StripWorker worker([&] { batches.push_back(self->take().size()); });
    self = &worker;
    worker.start(1, paths);
    worker.wait();
    // Taken at each notice, every box came alone: none waited for the next one.
    EXPECT_EQ(batches, std::vector<std::size_t>(paths.size(), 1u));
}

// Every cell the strip shows belongs to the category listed last: a box of the other
// colour would be a result of an earlier listing.
void expectOnlyCurrentCategory(const WatermarkLibrary& library, Rgb colour,
                               const std::string& folder, int round) {
    for (int i = 0; i < library.count(); ++i) {
        ASSERT_EQ(library.path(i).rfind(folder, 0), 0u) << "round " << round;
        // A point 33 pixels in from the box's corner, which the drawn picture covers; a box not
        // drawn yet is white there.
        const Rgb shown = pixelAt(library.StripBitmap(), StripGeometry::boxLeft(i) + 33,
                                  StripGeometry::BoxTop + 33);
        if (library.isDrawn(i)) {
            ASSERT_EQ(shown, colour) << "round " << round << ", box " << i;
        } else {
            ASSERT_EQ(shown, (Rgb{255, 255, 255})) << "round " << round << ", box " << i;
        }
    }
}

TEST(StripWorker, SwitchingCategoriesWhileDrawingNeverShowsStaleBoxes) {
    TempDir program;
    const std::string red = categoryFolder(program.path().string(), 0);
    const std::string blue = categoryFolder(program.path().string(), 1);
    constexpr int kPictures = 30;
    writePictures(red, kPictures, kRed, 120);
    writePictures(blue, kPictures, kBlue, 120);
    std::atomic<int> notices = 0;
    WatermarkLibrary library(program.path().string(), [&] { ++notices; });
    std::uint64_t lastGeneration = 0;
    for (int round = 0; round < 200; ++round) {
        const bool isRed = round % 2 == 0;
        library.chooseCategory(isRed ? 0 : 1);
        ASSERT_GT(library.generation(), lastGeneration);
        lastGeneration = library.generation();
        // Let the worker get some way, sometimes none, before switching again.
        for (int spin = 0; spin < round % 5; ++spin) {
            std::this_thread::yield();
            // Results enter the strip on this thread, so one left over from the other colour would
            // show up in the check that follows.
            library.deliverResults();
            expectOnlyCurrentCategory(library, isRed ? kRed : kBlue, isRed ? red : blue, round);
        }
    }
    // Round 199, the last, is odd and so chose blue.
    library.finishDrawing();
    expectOnlyCurrentCategory(library, kBlue, blue, 200);
    EXPECT_EQ(library.count(), kPictures);
    for (int i = 0; i < library.count(); ++i) {
        EXPECT_TRUE(library.isDrawn(i)) << i;
    }
    EXPECT_FALSE(library.DrawingActive());
}

TEST(StripWorker, DestroyingTheLibraryWhileDrawingStopsTheWorker) {
    TempDir program;
    writePictures(categoryFolder(program.path().string(), 0), 20, kRed, 300);
    for (int round = 0; round < 20; ++round) {
        // The library is destroyed at the end of the pass, when boxes may still be waiting; the
        // test passes if no pass crashes or hangs.
        WatermarkLibrary library(program.path().string(), [] {});
        library.activate();
    }
    SUCCEED();
}

} // namespace
} // namespace lumigraf::editor::test
