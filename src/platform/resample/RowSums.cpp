/*
 * Computes one output row as the weighted sum of several source rows, for the pass along y. The
 * three sumRows overloads share one template and differ in their value types and in the shift that
 * removes the fractional bits. It works through the row in blocks, adding up 32-bit sums over the
 * taps and only then rounding and clamping them. With SSE2, groups of eight values take a vector
 * path and the rest a scalar one, and both give the same results.
 */
#include "RowPasses.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumigraf::resample {

namespace {

// Sums are kept for a block of values at a time, small enough for the first-level
// cache; each block reads every tap row once.
constexpr std::size_t kBlock = 512;

#if defined(__SSE2__)

// Eight values of two rows as 16-bit pairs, a0 b0 a1 b1 ..., in two registers.
inline void interleave(const std::uint8_t* a, const std::uint8_t* b, __m128i& low, __m128i& high) {
    // Loads exactly eight bytes from each row, so nothing past the group is read. Unpacking
    // against zero then widens the bytes to non-negative 16-bit values.
    const __m128i ab = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                                         _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)));
    low = _mm_unpacklo_epi8(ab, _mm_setzero_si128());
    high = _mm_unpackhi_epi8(ab, _mm_setzero_si128());
}

// Intermediate values go up to 32640, so they stay positive in the signed 16-bit lanes that the
// multiply-add expects.
inline void interleave(const Inter* a, const Inter* b, __m128i& low, __m128i& high) {
    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    low = _mm_unpacklo_epi16(va, vb);
    high = _mm_unpackhi_epi16(va, vb);
}

// The vector counterpart of narrow for eight sums; the two must round and clamp alike, or values
// at the end of a row would differ from their neighbours.
template <typename Out, int Shift> inline void store8(const std::int32_t* sum, Out* dst) {
    const __m128i round = _mm_set1_epi32(1 << (Shift - 1));
    const __m128i low = _mm_srai_epi32(
        _mm_add_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(sum)), round), Shift);
    const __m128i high = _mm_srai_epi32(
        _mm_add_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(sum + 4)), round), Shift);
    // Saturating to signed 16 bits cannot disturb the final clamp, because both upper limits, 255
    // and 32640, lie below 32767.
    const __m128i v = _mm_packs_epi32(low, high);
    if constexpr (sizeof(Out) == 1) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(v, v));
    } else {
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(dst),
            _mm_min_epi16(_mm_max_epi16(v, _mm_setzero_si128()), _mm_set1_epi16(kInterMax)));
    }
}

#endif

template <typename In, typename Out, int Shift>
void sumBlocks(const In* const* rows, const std::int16_t* weights, int count, Out* dst,
               std::size_t values) {
    // The aligned loads and stores below need this alignment; steps of eight 32-bit sums are 32
    // bytes and so keep it.
    alignas(16) std::int32_t sum[kBlock];
    for (std::size_t x0 = 0; x0 < values; x0 += kBlock) {
        const std::size_t length = std::min(kBlock, values - x0);
#if defined(__SSE2__)
        // Rounds down to a multiple of eight: of 100 values, 96 go through the vectors and 4
        // through the scalar loops.
        const std::size_t vectorLength = length & ~std::size_t(7);
#else
        const std::size_t vectorLength = 0;
#endif
        std::fill(sum, sum + length, 0);
        // Two taps at a time; an odd last tap is paired with itself at weight zero.
        for (int k = 0; k < count; k += 2) {
            // With three taps, the second round has only rows[2]; reusing it avoids reading a
            // pointer and a weight past the end.
            const bool single = k + 1 == count;
            const In* a = rows[k] + x0;
            const In* b = single ? a : rows[k + 1] + x0;
            const std::int16_t wa = weights[k];
            const std::int16_t wb = single ? std::int16_t{0} : weights[k + 1];
#if defined(__SSE2__)
            const __m128i pair = _mm_set1_epi32(weightPair(wa, wb));
            for (std::size_t i = 0; i < vectorLength; i += 8) {
                __m128i low;
                __m128i high;
                interleave(a + i, b + i, low, high);
                __m128i* s = reinterpret_cast<__m128i*>(sum + i);
                // Each 32-bit lane receives a * wa + b * wb for one value, and the lanes stay in
                // row order, so the scalar loop can continue in the same array.
                _mm_store_si128(s, _mm_add_epi32(_mm_load_si128(s), _mm_madd_epi16(low, pair)));
                _mm_store_si128(s + 1,
                                _mm_add_epi32(_mm_load_si128(s + 1), _mm_madd_epi16(high, pair)));
            }
#endif
            for (std::size_t i = vectorLength; i < length; ++i) {
                sum[i] += wa * a[i] + wb * b[i];
            }
        }
        Out* out = dst + x0;
#if defined(__SSE2__)
        for (std::size_t i = 0; i < vectorLength; i += 8) {
            store8<Out, Shift>(sum + i, out + i);
        }
#endif
        for (std::size_t i = vectorLength; i < length; ++i) {
            out[i] = narrow<Out, Shift>(sum[i]);
        }
    }
}

} // namespace

void sumRows(const std::uint8_t* const* rows, const std::int16_t* weights, int count, Inter* dst,
             std::size_t values) {
    // Leaves 7 fractional bits: a byte of 200 under a full weight of 16384 sums to 3276800, and
    // shifting by 7 gives 25600, which is 200 * 128.
    sumBlocks<std::uint8_t, Inter, kToInter>(rows, weights, count, dst, values);
}

void sumRows(const std::uint8_t* const* rows, const std::int16_t* weights, int count,
             std::uint8_t* dst, std::size_t values) {
    sumBlocks<std::uint8_t, std::uint8_t, kToBytes>(rows, weights, count, dst, values);
}

void sumRows(const Inter* const* rows, const std::int16_t* weights, int count, std::uint8_t* dst,
             std::size_t values) {
    // Removes the 14 bits of the weights and the 7 of the intermediate form together: 25600 *
    // 16384 shifted right by 21 is 200 again.
    sumBlocks<Inter, std::uint8_t, kFromInter>(rows, weights, count, dst, values);
}

} // namespace lumigraf::resample
