// Adding 12-megapixel photographs to the image list: thumbnails and EXIF records made
// from the reduced JPEG decode, against the same made from a whole decode.

#include "Photo.h"
#include "RatioReporter.h"
#include "imagelist/ImageList.h"
#include "imagelist/PictureSummary.h"
#include "imagelist/Thumbnail.h"
#include "platform/Error.h"
#include "platform/ImageIO.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

using namespace lumigraf;
using namespace lumigraf::bench;
using namespace lumigraf::imagelist;

namespace {

// Also the count an Add Files pass must reach and the factor that turns passes into photographs
// for the throughput.
constexpr int kPhotographs = 6;

// Filled in by main before the benchmarks run. All of them go through paths in the same order.
struct Photographs {
    ScratchDir dir;
    std::vector<std::string> paths;
};

Photographs& photographs() {
    static Photographs p;
    return p;
}

// Keeps nothing: every read gives an empty string and every write is dropped, so no list in the
// loop can inherit a setting from the one before.
class NoSettings : public ListSettings {
public:
    std::string value(std::string_view) const override { return {}; }
    void setValue(std::string_view, const std::string&) override {}
};

// What the list would do without the reduced decode: decode everything, then fit.
PictureSummary wholeDecodeSummary(const std::string& path) {
    const Picture picture = loadPicture(path);
    PictureSummary summary;
    summary.width = picture.width();
    summary.height = picture.height();
    // The target size comes from the full picture's dimensions, and the view is filled up to
    // kViewWidth by kViewHeight. This fit works on all the decoded pixels, which is the cost the
    // reduced decode is measured against.
    summary.view = fitOnBlack(overBlack(picture),
                              fitInto(picture.width(), picture.height(), kViewWidth, kViewHeight),
                              kViewWidth, kViewHeight);
    summary.exif = ReadExifRecord(path, picture);
    return summary;
}

// Add Files of every photograph into a fresh list, decoding on every core.
void addFiles(benchmark::State& state, PictureSummariser summarise) {
    // Outside the loop, so that it outlives each list built on it.
    NoSettings settings;
    for (auto _ : state) {
        // A new list for each pass, because the same paths are added every time and a kept list
        // would already hold them. Building and destroying the list is part of the time.
        ImageList list(settings, "/tmp/", summarise);
        NoProgress progress;
        const AddResult result = list.AddFiles(photographs().paths, progress);
        // A photograph that fails to load would mean less work and a time that looks too good, so
        // the result is marked as an error.
        if (result.added != kPhotographs) {
            state.SkipWithError("a photograph did not load");
        }
    }
    // Makes the report count photographs per second instead of passes: 10 passes over 6
    // photographs are 60 items.
    state.SetItemsProcessed(state.iterations() * kPhotographs);
}

// One photograph after another on this thread.
void summarise(benchmark::State& state, PictureSummariser summarise) {
    for (auto _ : state) {
        for (const std::string& path : photographs().paths) {
            // Here summarise is the parameter, which hides the function of the same name, so this
            // calls the chosen summariser and does not recurse.
            const PictureSummary summary = summarise(path);
            benchmark::DoNotOptimize(summary.view.bits());
        }
    }
    state.SetItemsProcessed(state.iterations() * kPhotographs);
}

// Leaves out the fit and the EXIF record. The gap between this and summary/whole is what those two
// cost.
void wholeDecodeOnly(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& path : photographs().paths) {
            const Picture picture = loadPicture(path);
            benchmark::DoNotOptimize(picture.color.bits());
        }
    }
}

void registerAll() {
    const auto setUp = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5);
        b->ReportAggregatesOnly(true);
    };
    // Each pair runs the same function and differs only in the summariser passed to it, so a ratio
    // within the pair shows the effect of the decode alone.
    setUp(benchmark::RegisterBenchmark("add/reduced", addFiles, summarisePicture));
    setUp(benchmark::RegisterBenchmark("add/whole", addFiles, wholeDecodeSummary));
    setUp(benchmark::RegisterBenchmark("summary/reduced", summarise, summarisePicture));
    setUp(benchmark::RegisterBenchmark("summary/whole", summarise, wholeDecodeSummary));
    setUp(benchmark::RegisterBenchmark("decode/whole", wholeDecodeOnly));
}

} // namespace

int main(int argc, char** argv) {
    try {
        Photographs& p = photographs();
        const std::vector<std::string> sources = wallpaperPhotographs(kPhotographs);
        for (std::size_t i = 0; i < kPhotographs; ++i) {
            p.paths.push_back(p.dir.file("camera" + std::to_string(i) + ".jpg"));
            // Sources are used in turn when there are fewer than photographs: with four,
            // photographs 4 and 5 come from sources 0 and 1 again.
            makeCameraPhoto(p.paths.back(), sources[i % sources.size()]);
        }
        // Loads one photograph the reduced way before timing starts. It prints the size really
        // decoded beside the full size, and a failure ends the program here.
        const ReducedPicture check = loadReducedPicture(p.paths.front(), kViewWidth, kViewHeight);
        std::printf("%d photographs of %d x %d, decoded for thumbnails at %d x %d\n", kPhotographs,
                    check.fullWidth, check.fullHeight, check.picture.width(),
                    check.picture.height());
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    registerAll();
    RatioReporter reporter;
    if (runInterleaved(argc, argv, reporter) != 0) {
        return 1;
    }

    std::printf("\nmedian times for %d photographs, whole decode against reduced decode:\n",
                kPhotographs);
    // The whole decode is named first and the reduced one second, so these ratios measure the slow
    // way against the one in use.
    reporter.printRatio("Add Files (worker threads)", "add/whole", "add/reduced");
    reporter.printRatio("one after another", "summary/whole", "summary/reduced");
    // The two sides do unequal work on purpose: a bare whole decode against a complete reduced
    // summary with its view and EXIF record.
    reporter.printRatio("whole decode alone, no fit", "decode/whole", "summary/reduced");
    return 0;
}
