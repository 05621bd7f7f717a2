/*
 * Makes small previews by sampling instead of reading the whole picture. The positions to read are
 * worked out once per axis, then reduceForThumbnail combines them into a grid for each output
 * pixel and averages it. thumbnailJpeg picks the height, runs that reduction and hands the result
 * to encodePicture.
 */
#include "Thumbnail.h"

#include "../ImageIO.h"

#include <algorithm>
#include <vector>

namespace lumigraf::exif {

namespace {

constexpr int kMaxSamples = 8;
constexpr int kThumbnailQuality = 85;

// Source positions sampled for each destination index along one axis: `count`
// positions per index, centred in equal parts of the area the index covers.
struct AxisSamples {
    int count = 1;
    std::vector<int> positions; // destination size * count
};

AxisSamples axisSamples(int source, int destination) {
    AxisSamples axis;
    // Source pixels per destination pixel, rounded up: 400 to 160 gives 3, 4000 to 160 gives 25
    // and is cut to 8, and enlarging gives 1.
    axis.count = std::clamp((source + destination - 1) / destination, 1, kMaxSamples);
    axis.positions.resize(static_cast<std::size_t>(destination) * axis.count);
    const std::int64_t n = axis.count;
    for (std::int64_t d = 0; d < destination; ++d) {
        for (std::int64_t k = 0; k < n; ++k) {
            // Centre of part k of n inside the area of d, in integers: 4 source pixels onto 2 with
            // n = 2 give positions 0, 1, 2, 3. The product holds both sizes, so it needs 64 bits.
            const std::int64_t p = (2 * d * n + 2 * k + 1) * source / (2 * n * destination);
            axis.positions[static_cast<std::size_t>(d * n + k)] =
                static_cast<int>(std::min<std::int64_t>(p, source - 1));
        }
    }
    return axis;
}

} // namespace

FastBitmap reduceForThumbnail(const FastBitmap& image, int width, int height) {
    FastBitmap out(width, height, FastBitmap::Uninitialized{});
    const AxisSamples xs = axisSamples(image.width(), width);
    const AxisSamples ys = axisSamples(image.height(), height);
    const int samples = xs.count * ys.count;
    for (int y = 0; y < height; ++y) {
        const int* rows = ys.positions.data() + static_cast<std::size_t>(y) * ys.count;
        std::uint8_t* o = out.row(y);
        for (int x = 0; x < width; ++x, o += 3) {
            const int* columns = xs.positions.data() + static_cast<std::size_t>(x) * xs.count;
            unsigned sum[3] = {0, 0, 0};
            for (int j = 0; j < ys.count; ++j) {
                const std::uint8_t* r = image.row(rows[j]);
                for (int i = 0; i < xs.count; ++i) {
                    const std::uint8_t* p = r + 3 * columns[i];
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                }
            }
            for (int c = 0; c < 3; ++c) {
                // Adding half the divisor rounds to nearest; at most 64 samples of 255 are summed,
                // 16320 in all.
                o[c] = static_cast<std::uint8_t>((sum[c] + samples / 2) / samples);
            }
        }
    }
    return out;
}

// Half the width is added before dividing so that the height rounds to nearest: 4000 x 3000 gives
// 482000 / 4000 = 120.
Bytes thumbnailJpeg(const FastBitmap& image) {
    // The largest height a JPEG holds bounds the thumbnail of a very tall picture.
    const std::int64_t proportional =
        (static_cast<std::int64_t>(image.height()) * kThumbnailWidth + image.width() / 2) /
        image.width();
    // A very wide picture can round down to 0 rows, so at least one is kept.
    const int height = static_cast<int>(std::clamp<std::int64_t>(proportional, 1, 65500));
    Picture thumbnail;
    thumbnail.color = reduceForThumbnail(image, kThumbnailWidth, height);
    WriteOptions options;
    options.quality = kThumbnailQuality;
    return encodePicture(thumbnail, "jpg", options);
}

} // namespace lumigraf::exif
