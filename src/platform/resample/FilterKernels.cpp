#include "FilterKernels.h"

#include "../Error.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumigraf::resample {

namespace {

double sinc(double x) {
    if (x == 0.0) {
        return 1.0;
    }
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

// Box weights are decided in integers: with s = (d + 0.5) * src / dst - 0.5 the
// output pixel d takes source pixel i when -support < i - s <= support. Scaled by
// 2 * dst, and with the support 0.5 * max(src, dst) / dst, that is exact, so an
// integer reduction averages exactly its blocks and ties never depend on rounding.
bool boxTakes(std::int64_t srcSize, std::int64_t dstSize, std::int64_t d, std::int64_t i) {
    const std::int64_t t = 2 * dstSize * i + dstSize - (2 * d + 1) * srcSize;
    const std::int64_t limit = std::max(srcSize, dstSize);
    return -limit < t && t <= limit;
}

// Rounds the running sum rather than each weight, so the quantised weights keep the
// exact total and no weight is off by more than one unit, however many taps there are.
void quantise(const std::vector<double>& weights, double total, std::vector<std::int16_t>& out) {
    double running = 0.0;
    long previous = 0;
    for (const double w : weights) {
        running += w / total;
        const long current = std::lround(running * (1 << kWeightBits));
        out.push_back(static_cast<std::int16_t>(current - previous));
        previous = current;
    }
}

} // namespace

bool Contributors::identity() const {
    for (std::size_t d = 0; d < spans.size(); ++d) {
        const Span& span = spans[d];
        if (span.count != 1 || span.first != static_cast<int>(d) ||
            weights[static_cast<std::size_t>(span.offset)] != (1 << kWeightBits)) {
            return false;
        }
    }
    return true;
}

double lanczos3(double x) {
    x = std::fabs(x);
    if (x >= 3.0) {
        return 0.0;
    }
    return sinc(x) * sinc(x / 3.0);
}

double bell(double x) {
    x = std::fabs(x);
    if (x < 0.5) {
        return 0.75 - x * x;
    }
    if (x < 1.5) {
        const double t = x - 1.5;
        return 0.5 * t * t;
    }
    return 0.0;
}

Contributors contributors(int srcSize, int dstSize, ResampleFilter filter) {
    if (srcSize < 1 || dstSize < 1) {
        throw Error("cannot resample to or from an empty picture");
    }
    const bool box = filter == ResampleFilter::Box;
    const bool isBell = filter == ResampleFilter::Bell;
    if (!box && !isBell && filter != ResampleFilter::Lanczos3) {
        throw Error("the resampling filter has no kernel");
    }
    Contributors result;
    result.spans.resize(static_cast<std::size_t>(dstSize));
    if (srcSize == dstSize) {
        // An axis kept at its size is left as it is: Bell, which is not interpolating,
        // would otherwise soften it.
        for (int d = 0; d < dstSize; ++d) {
            result.spans[static_cast<std::size_t>(d)] = {d, 1, d};
        }
        result.weights.assign(static_cast<std::size_t>(dstSize), std::int16_t(1 << kWeightBits));
        result.maxCount = 1;
        return result;
    }
    const double scale = static_cast<double>(srcSize) / dstSize;
    const double stretch = std::max(scale, 1.0);
    const double support = (box ? 0.5 : isBell ? 1.5 : 3.0) * stretch;

    result.weights.reserve(static_cast<std::size_t>(dstSize) *
                           static_cast<std::size_t>(2.0 * support + 2.0));
    std::vector<double> taps;
    std::vector<std::int16_t> quantised;
    for (int d = 0; d < dstSize; ++d) {
        const double centre = (d + 0.5) * scale - 0.5;
        const int lo = std::max(0, static_cast<int>(std::floor(centre - support)));
        const int hi = std::min(srcSize - 1, static_cast<int>(std::ceil(centre + support)));
        taps.clear();
        double total = 0.0;
        for (int i = lo; i <= hi; ++i) {
            const double w = box      ? (boxTakes(srcSize, dstSize, d, i) ? 1.0 : 0.0)
                             : isBell ? bell((i - centre) / stretch)
                                      : lanczos3((i - centre) / stretch);
            taps.push_back(w);
            total += w;
        }
        if (!(total > 0.0)) {
            // Cannot happen with these kernels: the tap nearest the centre always
            // weighs; keep that pixel rather than divide by nothing.
            std::fill(taps.begin(), taps.end(), 0.0);
            taps[static_cast<std::size_t>(std::clamp<int>(std::lround(centre), lo, hi) - lo)] = 1.0;
            total = 1.0;
        }
        quantised.clear();
        quantise(taps, total, quantised);

        // Zero weights at either end are taps worth skipping.
        std::size_t begin = 0;
        std::size_t end = quantised.size();
        while (begin < end && quantised[begin] == 0) {
            ++begin;
        }
        while (end > begin && quantised[end - 1] == 0) {
            --end;
        }
        Span& span = result.spans[static_cast<std::size_t>(d)];
        span.first = lo + static_cast<int>(begin);
        span.count = static_cast<int>(end - begin);
        span.offset = static_cast<int>(result.weights.size());
        result.weights.insert(result.weights.end(), quantised.begin() + begin,
                              quantised.begin() + end);
        result.maxCount = std::max(result.maxCount, span.count);
    }
    return result;
}

} // namespace lumigraf::resample
