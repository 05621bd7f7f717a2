#pragma once

#include "../../Codec.h"
#include "../../Error.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <png.h>

// Shared by the PNG reader and writer: error capture and resolution conversion.
namespace lumigraf::png {

// Filled by libpng's error callback before it jumps back to the setjmp of the entry
// function; kept trivially destructible because a longjmp may skip over it.
struct ErrorState {
    char message[256];
    bool truncated;
};

inline void onError(png_structp png, png_const_charp message) {
    auto* state = static_cast<ErrorState*>(png_get_error_ptr(png));
    if (state) {
        std::strncpy(state->message, message ? message : "", sizeof(state->message) - 1);
        state->message[sizeof(state->message) - 1] = '\0';
    }
    png_longjmp(png, 1);
}

// Warnings (unknown sRGB profiles, odd chunk orders) are not the user's concern.
inline void onWarning(png_structp, png_const_charp) {}

inline double dpiFromPixelsPerMetre(double pixelsPerMetre) {
    const double dpi = pixelsPerMetre * 0.0254;
    // 2835 pixels per metre is how 72 DPI is stored; show it as 72, not 72.009.
    const double whole = std::round(dpi);
    return std::abs(dpi - whole) < 0.05 ? whole : dpi;
}

inline std::uint32_t pixelsPerMetreFromDpi(double dpi) {
    if (!(dpi > 0)) {
        return 0;
    }
    return static_cast<std::uint32_t>(std::lround(std::min(dpi, 1.0e6) / 0.0254));
}

Picture readPicture(ByteView data);
void writePicture(const Picture& picture, const WriteOptions& options, Bytes& out);
// PNG sides go up to 2^31 - 1, far beyond the program's own bound.
inline constexpr WriterLimits kWriterLimits{.depths = kEveryDepthWithTwoBits, .alpha = true};

} // namespace lumigraf::png
