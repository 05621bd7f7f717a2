#pragma once

#include "platform/Codec.h"
#include "platform/FastBitmap.h"
#include "platform/Picture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace lumigraf::test {

// Path of a committed fixture, relative to tests/fixtures.
std::string fixture(const std::string& relative);

// A fresh empty folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// A picture with a smooth colour gradient and some hard edges, good for finding
// channel swaps, flipped rows and off-by-one columns.
FastBitmap gradientBitmap(int width, int height);
// Smooth colours, red across and green down, on which lossy compression stays close.
FastBitmap smoothColours(int width, int height);
// A picture made only of the given few colours in blocks (exact for palettes).
FastBitmap blockBitmap(int width, int height, const std::vector<Rgb>& colours, int block = 3);

// Pixel (x, y) as red, green, blue.
Rgb pixelAt(const FastBitmap& bitmap, int x, int y);
void setPixel(FastBitmap& bitmap, int x, int y, Rgb colour);
// Whether every pixel of a paletted picture read back is one of its palette's
// entries; the failure names the first pixel that is not.
testing::AssertionResult everyPixelInPalette(const Picture& picture);

// Largest absolute channel difference between two bitmaps of one size.
int maxDifference(const FastBitmap& a, const FastBitmap& b);
// Mean absolute channel difference.
double meanDifference(const FastBitmap& a, const FastBitmap& b);

void writeBytes(const std::string& path, ByteView data);

// Whether a command-line tool is installed (tests of other programs' views skip
// themselves when it is not).
bool haveTool(const std::string& name);
// What ImageMagick's identify prints for path with the given -format; "" when
// identify is not installed.
std::string identify(const std::string& path, const std::string& format);
Bytes readBytes(const std::string& path);

} // namespace lumigraf::test
