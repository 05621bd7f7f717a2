#pragma once

// JPEG files made and taken apart by libjpeg itself, for tests that check what the
// program's JPEG code writes block by block.
#include "platform/Codec.h"
#include "platform/FastBitmap.h"

#include <array>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace lumigraf::test {

struct JpegFileLayout {
    const char* name;
    int width;
    int height;
    int h; // luma samples per chroma sample across; 0 for grey
    int v;
    bool progressive = false;
    int restartRows = 0;
};

// A picture with detail everywhere, so that re-encoding would change blocks.
FastBitmap detailedPattern(int width, int height);

struct JpegExtras {
    Bytes app1; // written as an APP1 segment as it is
    Bytes icc;
    int dpi = 0;
    bool cmyk = false;
    // A luminance and chroma table of this one value in place of libjpeg's scaled
    // ones (0: libjpeg's), so that a file written with libjpeg's tables is told apart.
    int flatTable = 0;
};

Bytes encodeJpeg(const FastBitmap& bitmap, const JpegFileLayout& layout, int quality,
                 const JpegExtras& extras = {});
FastBitmap decodeJpegWhole(const Bytes& file);

using JpegBlock = std::array<JCOEF, DCTSIZE2>;

// Every block of every component, and the first table, as the file stores them.
struct JpegBlocks {
    struct Component {
        int h = 1;
        int v = 1;
        int across = 0; // blocks, whole MCUs
        int down = 0;
        std::vector<JpegBlock> blocks;
        const JpegBlock& at(int bx, int by) const {
            return blocks[static_cast<std::size_t>(by) * across + bx];
        }
    };
    std::vector<Component> components;
    std::vector<UINT16> table0;
    bool progressive = false;
};
JpegBlocks readJpegBlocks(const Bytes& file);

// The whole picture encoded with the tables and layout of `like`.
Bytes encodeJpegLike(const Bytes& like, const FastBitmap& bitmap);

} // namespace lumigraf::test
