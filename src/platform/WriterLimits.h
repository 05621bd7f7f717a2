#pragma once

#include "Limits.h"
#include "Picture.h"
#include "WriteOptions.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace lumigraf {

// A set of WriteOptions::bits values, one bit for each value.
using DepthSet = std::uint64_t;

constexpr DepthSet depthSet(std::initializer_list<int> bits) {
    DepthSet set = 0;
    for (const int b : bits) {
        set |= DepthSet(1) << b;
    }
    return set;
}

// Every value: the writer has one form and ignores the setting, or picks the
// nearest form it has.
inline constexpr DepthSet kAnyDepth = ~DepthSet(0);
// The depths WriteOptions documents: the format's default, palettes of 1, 4 and 8
// bits, true colour and true colour with alpha.
inline constexpr DepthSet kEveryDocumentedDepth = depthSet({0, 1, 4, 8, 24, 32});
// The same and 2-bit palettes, for formats that store four-colour pictures as such.
inline constexpr DepthSet kEveryDepthWithTwoBits = kEveryDocumentedDepth | depthSet({2});

// Whether a writer of these depths takes WriteOptions::bits = bits.
constexpr bool takesDepth(DepthSet depths, int bits) {
    return depths == kAnyDepth || (bits >= 0 && bits < 64 && ((depths >> bits) & 1) != 0);
}

// What a format's writer can store. Each codec declares its own beside its writer;
// Codec::write checks a picture against them before the writer runs, so that a
// picture the format cannot hold is refused with a plain message instead of being
// cut short by a 16-bit field or failing deep in a library.
struct WriterLimits {
    int maxWidth = kMaxDimension;
    int maxHeight = kMaxDimension;
    DepthSet depths = kAnyDepth;
    // The writer stores the picture's alpha plane, so that plane must match the
    // picture; writers without one leave it aside whatever it holds.
    bool alpha = false;
    // The writer scales the picture to WriteOptions::iconSize square, and the size
    // limits apply to that size.
    bool iconSized = false;
};

// Throws Error saying what is wrong when a writer of `format` ("TGA") with these
// limits cannot store a width x height picture with `options`. The message does not
// name the file; the caller adds it.
void checkWritableSize(const WriterLimits& limits, std::string_view format, std::int64_t width,
                       std::int64_t height, const WriteOptions& options);

// The same for a whole picture, which must also have pixels and, for a writer that
// stores alpha, an alpha plane of its size or none.
void checkWritable(const WriterLimits& limits, std::string_view format, const Picture& picture,
                   const WriteOptions& options);

} // namespace lumigraf
