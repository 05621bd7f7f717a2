#pragma once

#include "FastBitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumigraf {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// What a GIF frame carries besides its pixels: the graphic-control extension.
struct FrameControl {
    bool present = false;      // the frame had a graphic-control extension
    int delay = 0;             // hundredths of a second
    int disposal = 0;          // 0 none, 1 keep, 2 restore to background, 3 restore previous
    int transparentIndex = -1; // -1: no transparent colour
};

// One frame of an animated picture as stored: palette indices over its own rectangle.
struct IndexedFrame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices; // width * height
    std::vector<Rgb> palette;          // the frame's own palette, or the global one
    bool localPalette = false;
    bool interlaced = false;
    FrameControl control;
};

// A picture as a reader returns it and a writer takes it.
struct Picture {
    FastBitmap color;
    // One byte per pixel, width * height, 255 = opaque; empty when the picture has none.
    std::vector<std::uint8_t> alpha;
    int bitsPerPixel = 24; // as stored in the source: 1, 4, 8, 16, 24, 32 (48, 64 for 16-bit)
    int bitsPerSample = 8; // as stored: 16 for 16-bit PNG and TIFF files
    // Pictures the file holds (TIFF pages, icon sizes); the reader gives the first
    // page, or the largest icon.
    int pages = 1;
    std::vector<Rgb> palette;
    std::string format; // "JPEG", "PNG", ...
    // What the reader found wrong with the file but decoded around (corrupt JPEG
    // data): the picture is not what its file was meant to hold. Empty when whole.
    std::string damage;
    // Resolution as the file states it, in dots per inch; 0 when it states none.
    double xResolution = 0;
    double yResolution = 0;

    // Metadata carried from the source into outputs that can hold it.
    std::vector<std::uint8_t> exif; // TIFF-structured EXIF block, without "Exif\0\0"
    std::vector<std::uint8_t> icc;  // ICC colour profile

    // Animated pictures (GIF). `color`/`alpha` hold the first frame as displayed.
    int screenWidth = 0;
    int screenHeight = 0;
    int backgroundIndex = 0;
    int loopCount = -1; // -1: no looping extension, 0: forever
    std::vector<Rgb> globalPalette;
    std::vector<IndexedFrame> frames;

    int width() const { return color.width(); }
    int height() const { return color.height(); }
    bool hasAlpha() const { return !alpha.empty(); }
    int frameCount() const { return frames.empty() ? 1 : static_cast<int>(frames.size()); }
};

// A composed frame handed to the animated GIF writer.
struct AnimationFrame {
    FastBitmap image;
    FrameControl control;
};

} // namespace lumigraf
