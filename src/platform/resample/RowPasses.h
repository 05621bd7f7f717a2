#pragma once

#include "FilterKernels.h"
#include "FixedPoint.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumigraf::resample {

// The pass along y: dst[i] = the weighted sum of rows[k][i] for k < count, for the
// values of one row. Bytes go to the intermediate form or straight to bytes, the
// intermediate form goes to bytes.
void sumRows(const std::uint8_t* const* rows, const std::int16_t* weights, int count, Inter* dst,
             std::size_t values);
void sumRows(const std::uint8_t* const* rows, const std::int16_t* weights, int count,
             std::uint8_t* dst, std::size_t values);
void sumRows(const Inter* const* rows, const std::int16_t* weights, int count, std::uint8_t* dst,
             std::size_t values);

// The pass along x over one row at a time. It keeps a scratch row, so each thread
// needs its own.
class ColumnPass {
public:
    ColumnPass(const Contributors& columns, int sourceWidth, int channels);

    void run(const std::uint8_t* src, Inter* dst);
    void run(const std::uint8_t* src, std::uint8_t* dst);
    void run(const Inter* src, std::uint8_t* dst);

private:
    template <typename In, typename Out, int Shift> void filter(const In* src, Out* dst);

    const Contributors& m_columns;
    int m_sourceWidth;
    int m_channels;
    // Weights two taps at a time, the second in the upper 16 bits (zero past the end
    // of a span), and where each span's pairs start.
    std::vector<std::int32_t> m_pairs;
    std::vector<int> m_pairStart;
    // The source row with four 16-bit lanes per pixel and one blank pixel after it.
    std::vector<std::int16_t> m_wide;
};

} // namespace lumigraf::resample
