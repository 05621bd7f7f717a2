/*
 * Resizes one row horizontally: each output pixel is a weighted sum of the source pixels in its
 * span, rounded and shifted back to the output type. The constructor prepares the weights for a
 * given set of columns, and run is then called row by row. Single-channel rows use plain loops;
 * three-channel rows use SSE2 where available, after being spread into a four-lane scratch row.
 * That scratch row belongs to the object, so one ColumnPass must not run on two threads at once.
 */
#include "RowPasses.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumigraf::resample {

namespace {

template <int Channels, typename In, typename Out, int Shift>
void filterScalar(const In* src, Out* dst, const Contributors& columns) {
    const std::int16_t* weights = columns.weights.data();
    for (const Span& span : columns.spans) {
        const In* p = src + static_cast<std::ptrdiff_t>(span.first) * Channels;
        const std::int16_t* w = weights + span.offset;
        int sum[Channels] = {};
        for (int k = 0; k < span.count; ++k, p += Channels) {
            for (int c = 0; c < Channels; ++c) {
                sum[c] += w[k] * p[c];
            }
        }
        for (int c = 0; c < Channels; ++c) {
            dst[c] = narrow<Out, Shift>(sum[c]);
        }
        dst += Channels;
    }
}

#if defined(__SSE2__)

// Four 16-bit lanes hold the three channels of a pixel, so that two neighbouring
// pixels fill a register and one multiply-add takes two taps of every channel.
template <typename In> void widen(const In* src, int width, std::int16_t* wide) {
    for (int x = 0; x < width; ++x, src += 3, wide += 4) {
        wide[0] = src[0];
        wide[1] = src[1];
        wide[2] = src[2];
        // The fourth lane is padding; zero keeps its sum at zero.
        wide[3] = 0;
    }
}

template <typename Out, int Shift> void store(__m128i sum, Out* dst) {
    // Adding half of 2^Shift before the shift rounds to nearest: with a shift of 4, a sum of 24
    // becomes 32 >> 4 = 2.
    sum = _mm_srai_epi32(_mm_add_epi32(sum, _mm_set1_epi32(1 << (Shift - 1))), Shift);
    // The packing saturates instead of wrapping, so overshoot from negative weights ends at the
    // limits of the type.
    __m128i v = _mm_packs_epi32(sum, sum);
    if constexpr (sizeof(Out) == 1) {
        const std::int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(v, v));
        // Copies just three bytes, as a fourth would overwrite the next pixel or run past the
        // row's end.
        std::memcpy(dst, &bytes, 3);
    } else {
        // Signed saturation alone would let through negative values and ones above kInterMax.
        v = _mm_min_epi16(_mm_max_epi16(v, _mm_setzero_si128()), _mm_set1_epi16(kInterMax));
        alignas(16) std::int16_t lanes[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
        std::memcpy(dst, lanes, 3 * sizeof(Inter));
    }
}

// Walks each span two source pixels at a time. `pairStart` has one entry more than there are
// outputs, so entry d + 1 marks the end of the pairs for output d, even for the last one.
template <typename Out, int Shift>
void filterWide(const std::int16_t* wide, Out* dst, const Contributors& columns,
                const std::vector<std::int32_t>& pairs, const std::vector<int>& pairStart) {
    const std::size_t outputs = columns.spans.size();
    for (std::size_t d = 0; d < outputs; ++d, dst += 3) {
        const std::int16_t* p = wide + 4 * static_cast<std::ptrdiff_t>(columns.spans[d].first);
        const std::int32_t* pair = pairs.data() + pairStart[d];
        const std::int32_t* last = pairs.data() + pairStart[d + 1];
        __m128i sum = _mm_setzero_si128();
        for (; pair != last; ++pair, p += 8) {
            const __m128i two = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            // b0 b1 g0 g1 r0 r1 x0 x1: each lane pair meets its two weights
            const __m128i interleaved = _mm_unpacklo_epi16(two, _mm_srli_si128(two, 8));
            // The multiply-add forms b0 * w0 + b1 * w1 in 32 bits, and likewise for the other
            // channels; repeating the pair across the register gives every channel the same two
            // weights.
            sum = _mm_add_epi32(sum, _mm_madd_epi16(interleaved, _mm_set1_epi32(*pair)));
        }
        store<Out, Shift>(sum, dst);
    }
}

#endif

} // namespace

ColumnPass::ColumnPass(const Contributors& columns, int sourceWidth, int channels)
    : m_columns(columns), m_sourceWidth(sourceWidth), m_channels(channels) {
#if defined(__SSE2__)
    if (channels != 3) {
        return;
    }
    m_pairStart.reserve(columns.spans.size() + 1);
    for (const Span& span : columns.spans) {
        m_pairStart.push_back(static_cast<int>(m_pairs.size()));
        const std::int16_t* w = columns.weights.data() + span.offset;
        for (int k = 0; k < span.count; k += 2) {
            // An odd span is completed with a zero weight: 5 taps become 3 pairs, and the sixth
            // pixel read adds nothing.
            m_pairs.push_back(weightPair(w[k], k + 1 < span.count ? w[k + 1] : std::int16_t{0}));
        }
    }
    m_pairStart.push_back(static_cast<int>(m_pairs.size()));
    // One spare pixel lets an odd span that ends at the last column load its unused partner inside
    // the buffer.
    m_wide.assign(4 * (static_cast<std::size_t>(sourceWidth) + 1), 0);
#endif
}

// Any channel count other than 1 is handled as 3.
template <typename In, typename Out, int Shift> void ColumnPass::filter(const In* src, Out* dst) {
    if (m_channels == 1) {
        filterScalar<1, In, Out, Shift>(src, dst, m_columns);
        return;
    }
#if defined(__SSE2__)
    widen(src, m_sourceWidth, m_wide.data());
    filterWide<Out, Shift>(m_wide.data(), dst, m_columns, m_pairs, m_pairStart);
#else
    filterScalar<3, In, Out, Shift>(src, dst, m_columns);
#endif
}

// The argument types select the overload, and each overload fixes its own shift at compile time.
void ColumnPass::run(const std::uint8_t* src, Inter* dst) {
    filter<std::uint8_t, Inter, kToInter>(src, dst);
}

void ColumnPass::run(const std::uint8_t* src, std::uint8_t* dst) {
    filter<std::uint8_t, std::uint8_t, kToBytes>(src, dst);
}

void ColumnPass::run(const Inter* src, std::uint8_t* dst) {
    filter<Inter, std::uint8_t, kFromInter>(src, dst);
}

} // namespace lumigraf::resample
