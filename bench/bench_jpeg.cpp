// Our JPEG load and save of a 12-megapixel photograph against the least that
// libjpeg-turbo needs for the same decode and encode, with the ratio of the two.

#include "LibjpegFloor.h"
#include "Photo.h"
#include "RatioReporter.h"
#include "platform/Error.h"
#include "platform/ImageIO.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

using namespace lumigraf;
using namespace lumigraf::bench;

namespace {

// Both sides encode at this quality, so the ratios compare like with like. The heading printed by
// main takes its number from here too.
constexpr int kQuality = 90;

// The paths and bytes stay empty until main fills them in. The bytes are the content of the file
// at path, so the file and memory benchmarks work on the same photograph.
struct Photo {
    ScratchDir dir;
    std::string path;
    std::string outPath;
    Bytes bytes;
};

// Built on the first call and shared from then on. The reference is writable because main fills it
// in before a benchmark runs; the benchmarks only read it.
Photo& photo() {
    static Photo p;
    return p;
}

// One flag switches both extras together, so the benchmarks know just two cases: maker tags with a
// new thumbnail, or neither.
WriteOptions batchOptions(bool makerTagsAndThumbnail) {
    WriteOptions options;
    options.quality = kQuality;
    options.makerTags = makerTagsAndThumbnail;
    options.regenerateThumbnail = makerTagsAndThumbnail;
    return options;
}

// Each pass reads the photograph from disk and writes outPath again. The floor it is compared with
// works in memory only, so this ratio includes the cost of the file access.
void oursFile(benchmark::State& state, bool makerTagsAndThumbnail) {
    const WriteOptions options = batchOptions(makerTagsAndThumbnail);
    for (auto _ : state) {
        const Picture picture = loadPicture(photo().path);
        savePicture(picture, photo().outPath, options);
    }
}

// The same work as oursFile without the disk: input comes from the bytes main read, and the
// encoded result is dropped at the end of each pass.
void oursMemory(benchmark::State& state, bool makerTagsAndThumbnail) {
    const WriteOptions options = batchOptions(makerTagsAndThumbnail);
    for (auto _ : state) {
        const Picture picture = decodePicture(photo().bytes, "photo.jpg");
        const Bytes out = encodePicture(picture, "out.jpg", options);
        benchmark::DoNotOptimize(out.data());
    }
}

// Image and output are created and freed inside the loop, so their allocation counts in the time,
// as it does for our own decode and encode.
void floorMemory(benchmark::State& state) {
    for (auto _ : state) {
        const RgbImage image = decodeWithLibjpeg(photo().bytes);
        const EncodedJpeg out = encodeWithLibjpeg(image, kQuality);
        benchmark::DoNotOptimize(out.data.get());
    }
}

// The same with one output buffer for every picture: what decoding costs when no
// fresh memory has to be mapped in.
void floorMemoryReused(benchmark::State& state) {
    // This first decode is not timed. It leaves the buffer at the photograph's size, so even the
    // first measured pass writes into existing memory.
    RgbImage image = decodeWithLibjpeg(photo().bytes);
    for (auto _ : state) {
        decodeWithLibjpeg(photo().bytes, image);
        const EncodedJpeg out = encodeWithLibjpeg(image, kQuality);
        benchmark::DoNotOptimize(out.data.get());
    }
}

void oursDecode(benchmark::State& state) {
    for (auto _ : state) {
        const Picture picture = decodePicture(photo().bytes, "photo.jpg");
        benchmark::DoNotOptimize(picture.color.bits());
    }
}

void floorDecode(benchmark::State& state) {
    for (auto _ : state) {
        const RgbImage image = decodeWithLibjpeg(photo().bytes);
        benchmark::DoNotOptimize(image.pixels.get());
    }
}

void oursEncode(benchmark::State& state) {
    // Decoded once ahead of the loop, so only encoding is timed. floorEncode does the same with
    // its image.
    const Picture picture = decodePicture(photo().bytes, "photo.jpg");
    // Without maker tags and thumbnail, which keeps the work as close as possible to the floor's
    // plain encode.
    const WriteOptions options = batchOptions(false);
    for (auto _ : state) {
        const Bytes out = encodePicture(picture, "out.jpg", options);
        benchmark::DoNotOptimize(out.data());
    }
}

void floorEncode(benchmark::State& state) {
    const RgbImage image = decodeWithLibjpeg(photo().bytes);
    for (auto _ : state) {
        const EncodedJpeg out = encodeWithLibjpeg(image, kQuality);
        benchmark::DoNotOptimize(out.data.get());
    }
}

void registerAll() {
    // Every benchmark gets the same settings, or the medians could not be compared. A repetition
    // lasts at least a second: at 50 ms a pass that is about 20 passes, done five times over, and
    // only the aggregates are reported.
    const auto setUp = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5);
        b->ReportAggregatesOnly(true);
    };
    // The ratios in main look results up by these names, so a name changed here must be changed
    // there as well. The last argument is handed on to the benchmark function as its flag.
    setUp(benchmark::RegisterBenchmark("ours/file/maker_tags+thumbnail", oursFile, true));
    setUp(benchmark::RegisterBenchmark("ours/file/exif_only", oursFile, false));
    setUp(benchmark::RegisterBenchmark("ours/memory/maker_tags+thumbnail", oursMemory, true));
    setUp(benchmark::RegisterBenchmark("ours/memory/exif_only", oursMemory, false));
    setUp(benchmark::RegisterBenchmark("floor/memory", floorMemory));
    setUp(benchmark::RegisterBenchmark("floor/memory/reused_buffer", floorMemoryReused));
    setUp(benchmark::RegisterBenchmark("ours/decode", oursDecode));
    setUp(benchmark::RegisterBenchmark("floor/decode", floorDecode));
    setUp(benchmark::RegisterBenchmark("ours/encode", oursEncode));
    setUp(benchmark::RegisterBenchmark("floor/encode", floorEncode));
}

} // namespace

int main(int argc, char** argv) {
    try {
        Photo& p = photo();
        // The order matters: the photograph is written to its path first, then read back into
        // memory for the benchmarks that touch no file.
        p.path = p.dir.file("camera.jpg");
        p.outPath = p.dir.file("out.jpg");
        makeCameraPhoto(p.path);
        p.bytes = readFileBytes(p.path);
        // A trial decode before anything is timed. If it throws, the program ends with 1 here, and
        // its result supplies the figures printed next.
        const Picture check = decodePicture(p.bytes, p.path);
        std::printf("photograph: %d x %d, %zu bytes, EXIF block %zu bytes\n", check.width(),
                    check.height(), p.bytes.size(), check.exif.size());
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    registerAll();
    RatioReporter reporter;
    if (runInterleaved(argc, argv, reporter) != 0) {
        return 1;
    }

    std::printf("\nmedian times, ours against libjpeg-turbo alone (quality %d):\n", kQuality);
    reporter.printRatio("load + save, EXIF, maker tags, thumbnail",
                        "ours/file/maker_tags+thumbnail", "floor/memory");
    reporter.printRatio("load + save, EXIF carried", "ours/file/exif_only", "floor/memory");
    reporter.printRatio("in memory, EXIF, maker tags, thumbnail",
                        "ours/memory/maker_tags+thumbnail", "floor/memory");
    reporter.printRatio("in memory, EXIF carried", "ours/memory/exif_only", "floor/memory");
    // Floor against floor: this shows how much of libjpeg-turbo's own time goes into fresh memory
    // for each picture.
    reporter.printRatio("floor with one reused buffer", "floor/memory/reused_buffer",
                        "floor/memory");
    reporter.printRatio("decode", "ours/decode", "floor/decode");
    reporter.printRatio("encode", "ours/encode", "floor/encode");
    return 0;
}
