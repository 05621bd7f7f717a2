// Our HEIC reader on a 12-megapixel photograph against libheif alone decoding the
// same file to interleaved RGB in the same process, with the ratio of the two.
// bench/heif_decode.sh makes the photograph and also times heif-convert.
//   bench_heif_decode PHOTO.heic [benchmark flags]

#include "RatioReporter.h"
#include "platform/Error.h"
#include "platform/ImageIO.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <libheif/heif.h>

using namespace lumigraf;
using namespace lumigraf::bench;

namespace {

Bytes& photo() {
    static Bytes bytes;
    return bytes;
}

void oursDecode(benchmark::State& state) {
    for (auto _ : state) {
        const Picture picture = decodePicture(photo(), "photo.heic");
        benchmark::DoNotOptimize(picture.color.bits());
    }
}

// What any libheif program has to do for the same pixels: read the file from memory,
// decode its primary image to 8-bit RGB. No copy into a bitmap of its own.
void floorDecode(benchmark::State& state) {
    for (auto _ : state) {
        heif_context* context = heif_context_alloc();
        heif_context_read_from_memory_without_copy(context, photo().data(), photo().size(),
                                                   nullptr);
        heif_image_handle* handle = nullptr;
        heif_context_get_primary_image_handle(context, &handle);
        heif_image* image = nullptr;
        heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                          nullptr);
        int stride = 0;
        benchmark::DoNotOptimize(
            heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride));
        heif_image_release(image);
        heif_image_handle_release(handle);
        heif_context_free(context);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: bench_heif_decode PHOTO.heic [benchmark flags]\n");
        return 2;
    }
    try {
        photo() = readFileBytes(argv[1]);
        const Picture check = decodePicture(photo(), argv[1]);
        std::printf("photograph: %d x %d, %zu bytes, %d bits per sample\n", check.width(),
                    check.height(), photo().size(), check.bitsPerSample);
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    heif_init(nullptr);
    argv[1] = argv[0];
    --argc;
    ++argv;
    const auto setUp = [](benchmark::internal::Benchmark* b) {
        // libheif and libde265 decode on threads of their own: the CPU time counted is
        // the whole process's, not the calling thread's alone.
        b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
        b->MinTime(1.0)->Repetitions(5);
        b->ReportAggregatesOnly(true);
    };
    setUp(benchmark::RegisterBenchmark("ours/decode", oursDecode));
    setUp(benchmark::RegisterBenchmark("floor/decode", floorDecode));
    RatioReporter reporter;
    if (runInterleaved(argc, argv, reporter) != 0) {
        return 1;
    }
    std::printf("\nmedian times, ours against libheif alone:\n");
    reporter.printRatio("decode to 8-bit RGB", "ours/decode", "floor/decode");
    return 0;
}
