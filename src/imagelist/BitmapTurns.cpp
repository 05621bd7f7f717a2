/*
 * Turns and flips bitmaps by translating each command into an EXIF orientation layout and letting
 * orientedBitmap move the pixels. Two layouts are combined by trying them out on a small probe
 * picture, so the answer follows whatever orientedBitmap does.
 */
#include "BitmapTurns.h"

#include "platform/exif/ExifOrientation.h"

#include <cstring>

namespace lumigraf::imagelist {

namespace {

// Six pixels of different colours on a picture that is not square, so that each of
// the eight layouts gives a different result.
FastBitmap probe() {
    FastBitmap bitmap(3, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Marks the first byte of each three-byte pixel with 1 to 6; x 2, y 1 gives 6.
            bitmap.row(y)[3 * x] = static_cast<std::uint8_t>(1 + x + 3 * y);
        }
    }
    return bitmap;
}

bool samePixels(const FastBitmap& a, const FastBitmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        // Compares pixel bytes only, leaving out any row padding.
        if (std::memcmp(a.row(y), b.row(y), static_cast<std::size_t>(a.width()) * 3) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

int turnLayout(Turn turn) {
    if (turn.kind == TurnKind::Rotate) {
        // Any direction other than 0 counts as 1.
        return turn.direction == 0 ? 8 : 6;
    }
    return turn.direction == 0 ? 4 : 2;
}

int combineLayouts(int first, int then) {
    // For example, 6 then 8 cancel out and give 1.
    const FastBitmap wanted = orientedBitmap(orientedBitmap(probe(), first), then);
    for (int layout = 1; layout <= 8; ++layout) {
        if (samePixels(orientedBitmap(probe(), layout), wanted)) {
            return layout;
        }
    }
    // Not reached for inputs 1 to 8, since combining two layouts yields another of the eight.
    return 1;
}

void RotateBitmap90(FastBitmap& bitmap, int direction) {
    bitmap = orientedBitmap(std::move(bitmap), turnLayout({TurnKind::Rotate, direction}));
}

void FlipBitmap(FastBitmap& bitmap, int direction) {
    bitmap = orientedBitmap(std::move(bitmap), turnLayout({TurnKind::Flip, direction}));
}

void turnBitmap(FastBitmap& bitmap, Turn turn) {
    if (turn.kind == TurnKind::Rotate) {
        RotateBitmap90(bitmap, turn.direction);
    } else {
        FlipBitmap(bitmap, turn.direction);
    }
}

} // namespace lumigraf::imagelist
