/*
 * Shifts a picture by whole pixels over a fill colour, and blends a frame picture, stretched to
 * the target's size, through its mask. The plain blend picks one source pixel for each target
 * pixel and mixes channel by channel; the smooth one resamples both planes first and leaves the
 * mixing to BlendMasked. Both take an overall strength of 0 to 255, which patternAlpha derives
 * from a percentage, and both expect picture and mask to be equal in size.
 */
#include "BlendOps.h"
#include "FrameDrawing.h"
#include "FrameGeometry.h"
#include "platform/resample/Resample.h"
#include "platform/resample/SourceIndex.h"

#include <algorithm>
#include <cstring>

namespace lumigraf::frame {

namespace {

// Fills from up to but not including to; an empty range writes nothing, so shiftPicture can call
// it for both margins. The caller keeps the range inside the row.
void fillColumns(std::uint8_t* row, long long from, long long to,
                 const std::array<std::uint8_t, 3>& colour) {
    for (long long x = from; x < to; ++x) {
        std::memcpy(row + 3 * x, colour.data(), 3);
    }
}

} // namespace

int patternAlpha(std::int32_t percent) {
    // percent * 255 / 100 is a multiple of 1/20, so the halves are found exactly.
    const long long scaled = static_cast<long long>(percent) * 255;
    // Rounding down keeps rest within 0 to 99 for negative percentages too, so the test below
    // holds for either sign.
    long long alpha = floorDiv(scaled, 100);
    const long long rest = scaled - alpha * 100;
    // Halves go to the even neighbour: 50 percent is 127.5 and becomes 128, 30 percent is 76.5 and
    // stays 76.
    if (rest > 50 || (rest == 50 && (alpha & 1) != 0)) {
        ++alpha;
    }
    return static_cast<int>(std::clamp(alpha, 0LL, 255LL));
}

void shiftPicture(FastBitmap& target, long long dx, long long dy, TColor colour) {
    if (dx == 0 && dy == 0) {
        return;
    }
    const long long width = target.width();
    const long long height = target.height();
    const std::array<std::uint8_t, 3> fill = bgrOf(colour);
    // Columns that survive the shift. At zero the rows are only filled, which also keeps the copy
    // offsets below from pointing outside a row.
    const long long kept = std::max(0LL, width - std::llabs(dx));
    // Rows move away from the side they come from, so walk from the far side: a row
    // is read before anything is written over it.
    for (long long i = 0; i < height; ++i) {
        // With dy = 2 and 5 rows, rows 4, 3, 2 take rows 2, 1, 0, then rows 1 and 0 are filled.
        const long long y = dy > 0 ? height - 1 - i : i;
        std::uint8_t* row = target.row(static_cast<int>(y));
        const long long from = y - dy;
        if (from < 0 || from >= height || kept == 0) {
            fillColumns(row, 0, width, fill);
            continue;
        }
        const std::uint8_t* source = target.row(static_cast<int>(from));
        const long long to = std::max(dx, 0LL);
        // With dy = 0 source and destination are the same row and overlap, hence memmove, and the
        // margins are filled only afterwards. For width 10 and dx = 3, columns 0 to 6 land on 3 to
        // 9 and 0 to 2 are filled.
        std::memmove(row + 3 * to, source + 3 * std::max(-dx, 0LL),
                     static_cast<std::size_t>(kept) * 3);
        fillColumns(row, 0, to, fill);
        fillColumns(row, to + kept, width, fill);
    }
}

void blendPatternPlain(FastBitmap& target, const FastBitmap& picture, const FastBitmap& mask,
                       int alpha) {
    const int width = target.width();
    const int height = target.height();
    if (width == 0 || height == 0 || picture.empty()) {
        return;
    }
    std::vector<int> columns(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        // Stored as byte offsets, already times 3, and shared by the colour and mask rows.
        columns[static_cast<std::size_t>(x)] = 3 * resample::sourceIndex(x, picture.width(), width);
    }
    const BlendTable& table = BlendTable::instance();
    // The strength is lowered by subtraction, not by scaling: with alpha 200 this is 55, so a mask
    // value of 255 blends at 200, 100 at 45, and 55 or less not at all.
    const int opaqueFrom = 255 - alpha; // mask values up to this one leave the pixel alone
    // A frame picture is clear over most of the photograph: each pattern row is looked
    // at once for the columns where it shows at all, and only those are blended.
    std::vector<Span> shown;
    int shownRow = -1;
    for (int y = 0; y < height; ++y) {
        const int sy = resample::sourceIndex(y, picture.height(), height);
        const std::uint8_t* colourRow = picture.row(sy);
        const std::uint8_t* maskRow = mask.row(sy);
        // When the pattern is stretched taller, neighbouring target rows share a source row and
        // reuse its spans.
        if (sy != shownRow) {
            shownRow = sy;
            shown.clear();
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* m = maskRow + columns[static_cast<std::size_t>(x)];
                // A column is skipped only if all three channels are too low, as the mask may
                // differ between channels.
                if (std::max({m[0], m[1], m[2]}) <= opaqueFrom) {
                    continue;
                }
                if (!shown.empty() && shown.back().right == x - 1) {
                    shown.back().right = x;
                } else {
                    shown.push_back({x, x});
                }
            }
        }
        std::uint8_t* row = target.row(y);
        for (const Span& span : shown) {
            for (int x = span.left; x <= span.right; ++x) {
                const int column = columns[static_cast<std::size_t>(x)];
                const std::uint8_t* c = colourRow + column;
                const std::uint8_t* m = maskRow + column;
                std::uint8_t* d = row + 3 * x;
                for (int k = 0; k < 3; ++k) {
                    // A channel in a shown column may still lie below the threshold, so it is held
                    // at 0.
                    const int a = std::max(m[k] - opaqueFrom, 0);
                    d[k] = static_cast<std::uint8_t>(d[k] + table.at(a, c[k] - d[k]));
                }
            }
        }
    }
}

void blendPatternSmooth(FastBitmap& target, const FastBitmap& picture, const FastBitmap& mask,
                        int alpha) {
    if (target.empty() || picture.empty()) {
        return;
    }
    // Both planes go through the same size and filter so that colour and mask stay aligned when
    // blended at (0, 0).
    const FastBitmap colour =
        resampled(picture, target.width(), target.height(), ResampleFilter::Lanczos3);
    const FastBitmap stretchedMask =
        resampled(mask, target.width(), target.height(), ResampleFilter::Lanczos3);
    BlendMasked(colour, stretchedMask, target, 0, 0, alpha);
}

} // namespace lumigraf::frame
