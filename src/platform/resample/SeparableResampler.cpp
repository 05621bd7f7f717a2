#include "SeparableResampler.h"

#include "FilterKernels.h"
#include "ParallelBands.h"
#include "RowPasses.h"

#include <cstring>
#include <vector>

namespace lumigraf::resample {

namespace {

struct Job {
    ConstPixelRows src;
    PixelRows dst;
    Contributors columns;
    Contributors rows;

    // The source rows of output row y, one pointer per tap.
    void tapRows(int y, std::vector<const std::uint8_t*>& taps) const {
        const Span& span = rows.spans[static_cast<std::size_t>(y)];
        for (int k = 0; k < span.count; ++k) {
            taps[static_cast<std::size_t>(k)] = src.row(span.first + k);
        }
    }
    const std::int16_t* rowWeights(int y) const {
        return rows.weights.data() + rows.spans[static_cast<std::size_t>(y)].offset;
    }
    int rowCount(int y) const { return rows.spans[static_cast<std::size_t>(y)].count; }
};

// Only the width changes: one pass from bytes to bytes.
void columnsOnly(const Job& job, int first, int end) {
    ColumnPass pass(job.columns, job.src.width, job.src.channels);
    for (int y = first; y < end; ++y) {
        pass.run(job.src.row(y), job.dst.row(y));
    }
}

// Only the height changes.
void rowsOnly(const Job& job, int first, int end) {
    std::vector<const std::uint8_t*> taps(static_cast<std::size_t>(job.rows.maxCount));
    for (int y = first; y < end; ++y) {
        job.tapRows(y, taps);
        sumRows(taps.data(), job.rowWeights(y), job.rowCount(y), job.dst.row(y),
                job.dst.rowValues());
    }
}

// Each output row first sums its source rows, then that one row is filtered along x.
void rowsFirst(const Job& job, int first, int end) {
    ColumnPass pass(job.columns, job.src.width, job.src.channels);
    std::vector<const std::uint8_t*> taps(static_cast<std::size_t>(job.rows.maxCount));
    std::vector<Inter> line(job.src.rowValues());
    for (int y = first; y < end; ++y) {
        job.tapRows(y, taps);
        sumRows(taps.data(), job.rowWeights(y), job.rowCount(y), line.data(), line.size());
        pass.run(line.data(), job.dst.row(y));
    }
}

// Source rows are filtered along x into a ring that holds as many rows as the widest
// span; each is made once per band and serves every output row that needs it.
void columnsFirst(const Job& job, int first, int end) {
    ColumnPass pass(job.columns, job.src.width, job.src.channels);
    const std::size_t capacity = static_cast<std::size_t>(job.rows.maxCount);
    const std::size_t values = job.dst.rowValues();
    std::vector<Inter> ring(capacity * values);
    std::vector<int> held(capacity, -1);
    std::vector<const Inter*> taps(capacity);
    for (int y = first; y < end; ++y) {
        const Span& span = job.rows.spans[static_cast<std::size_t>(y)];
        for (int k = 0; k < span.count; ++k) {
            const int source = span.first + k;
            const std::size_t slot = static_cast<std::size_t>(source) % capacity;
            Inter* line = ring.data() + slot * values;
            if (held[slot] != source) {
                pass.run(job.src.row(source), line);
                held[slot] = source;
            }
            taps[static_cast<std::size_t>(k)] = line;
        }
        sumRows(taps.data(), job.rowWeights(y), span.count, job.dst.row(y), values);
    }
}

// A tap along x costs about twice one along y, where whole rows are summed.
constexpr double kColumnTapCost = 2.0;
constexpr double kRowTapCost = 1.0;

} // namespace

void resampleSeparable(const ConstPixelRows& src, const PixelRows& dst, ResampleFilter filter) {
    const Job job{src, dst, contributors(src.width, dst.width, filter),
                  contributors(src.height, dst.height, filter)};
    const bool sameColumns = job.columns.identity();
    const bool sameRows = job.rows.identity();
    const int height = dst.height;
    if (sameColumns && sameRows) {
        for (int y = 0; y < height; ++y) {
            std::memcpy(dst.row(y), src.row(y), dst.rowValues());
        }
        return;
    }

    // Multiply-adds per row of the narrower pass, times the rows it runs over.
    const double tapsX = static_cast<double>(job.columns.weights.size()) * src.channels;
    const double tapsY = static_cast<double>(job.rows.weights.size()) * src.channels;
    if (sameRows) {
        forEachBand(height, kColumnTapCost * tapsX * height,
                    [&](int first, int end) { columnsOnly(job, first, end); });
        return;
    }
    if (sameColumns) {
        forEachBand(height, kRowTapCost * tapsY * dst.width,
                    [&](int first, int end) { rowsOnly(job, first, end); });
        return;
    }
    const double columnsFirstCost =
        kColumnTapCost * tapsX * src.height + kRowTapCost * tapsY * dst.width;
    const double rowsFirstCost = kRowTapCost * tapsY * src.width + kColumnTapCost * tapsX * height;
    if (columnsFirstCost <= rowsFirstCost) {
        forEachBand(height, columnsFirstCost,
                    [&](int first, int end) { columnsFirst(job, first, end); });
    } else {
        forEachBand(height, rowsFirstCost, [&](int first, int end) { rowsFirst(job, first, end); });
    }
}

} // namespace lumigraf::resample
