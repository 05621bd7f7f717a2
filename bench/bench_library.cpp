// The watermark library's strip on a category of 200 JPEG pictures of 2000 x 2000:
// how soon the first box can be shown, and how long the whole strip takes.

#include "Photo.h"
#include "editor/library/LibraryCategories.h"
#include "editor/library/WatermarkLibrary.h"
#include "platform/ImageIO.h"
#include "platform/WriteOptions.h"

#include <benchmark/benchmark.h>
#include <condition_variable>
#include <filesystem>
#include <mutex>

using namespace lumigraf;
using namespace lumigraf::bench;

namespace {

constexpr int kPictures = 200;
constexpr int kSide = 2000;

struct Category {
    ScratchDir dir;
};

void makeCategory(const Category& category);

// Made on first use, outside the measured loops.
Category& category() {
    static Category c;
    static const bool made = (makeCategory(c), true);
    (void)made;
    return c;
}

// A picture with smooth colour and some detail, so that it compresses like a logo
// scan rather than a flat field.
Picture samplePicture(int seed) {
    Picture picture;
    picture.color = FastBitmap(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        std::uint8_t* row = picture.color.row(y);
        for (int x = 0; x < kSide; ++x) {
            row[3 * x] = static_cast<std::uint8_t>((x + seed * 7) & 255);
            row[3 * x + 1] = static_cast<std::uint8_t>((y + seed * 13) & 255);
            row[3 * x + 2] = static_cast<std::uint8_t>(((x ^ y) >> 3) * 8);
        }
    }
    return picture;
}

void makeCategory(const Category& category) {
    const std::string folder = editor::categoryFolder(category.dir.file(""), 0);
    std::filesystem::create_directories(folder);
    WriteOptions options;
    options.quality = 90;
    for (int i = 0; i < kPictures; ++i) {
        savePicture(samplePicture(i), folder + "logo" + std::to_string(i) + ".jpg", options);
    }
}

// Waits for the worker's first notice.
struct FirstNotice {
    std::mutex mutex;
    std::condition_variable arrived;
    bool seen = false;

    void notify() {
        {
            const std::lock_guard lock(mutex);
            seen = true;
        }
        arrived.notify_one();
    }
    void wait() {
        std::unique_lock lock(mutex);
        arrived.wait(lock, [this] { return seen; });
    }
};

void firstBox(benchmark::State& state) {
    FirstNotice notice;
    editor::WatermarkLibrary library(category().dir.file(""), [&notice] { notice.notify(); });
    for (auto _ : state) {
        notice.seen = false;
        library.chooseCategory(0);
        notice.wait();
        library.deliverResults();
        state.PauseTiming();
        library.stopDrawing();
        state.ResumeTiming();
    }
}

void wholeStrip(benchmark::State& state) {
    editor::WatermarkLibrary library(category().dir.file(""));
    for (auto _ : state) {
        library.chooseCategory(0);
        library.finishDrawing();
        if (library.count() != kPictures) {
            state.SkipWithError("a picture did not load");
        }
    }
    state.SetItemsProcessed(state.iterations() * kPictures);
}

} // namespace

BENCHMARK(firstBox)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(wholeStrip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

BENCHMARK_MAIN();
