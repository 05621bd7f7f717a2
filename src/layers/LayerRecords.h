#pragma once

#include <cstddef>
#include <cstdint>

// The settings records of the layers. Templates store them byte for byte, so every
// field sits at a fixed offset of a little-endian record; padding bytes are part of
// the record (zero for layers made by the program).
namespace lumigraf {

enum TLayerKind : std::int32_t {
    lkText = 0,
    lkImage = 1,
    lkFrame = 2,
    lkCrop = 3,
    lkResize = 4,
    lkRename = 5,
};

struct TCropSettings {
    std::uint8_t PixelMode = 0;   // the pixel edges are used
    std::uint8_t PercentMode = 0; // the percentage edges are used (checked first)
    std::uint8_t ConstrainProportion = 0;
    std::uint8_t padding[5] = {};
    double LeftPercent = 0; // edges, not margins: 20/20/80/80 keeps the middle
    double TopPercent = 0;
    double RightPercent = 0;
    double BottomPercent = 0;
    std::int32_t LeftPixel = 0; // in pixels of the original picture
    std::int32_t TopPixel = 0;
    std::int32_t RightPixel = 0;
    std::int32_t BottomPixel = 0;
};

struct TResizeSettings {
    std::int32_t NewWidth = -1; // pixels, -1 in percentage mode
    std::int32_t NewHeight = -1;
    std::uint8_t ConstrainProportion = 0;
    std::uint8_t padding[3] = {};
    std::int32_t Filter = 0; // 0 "Smooth" (bilinear), 1 "Sharpen" (Lanczos3), 2 "Sawtooth" (box)
};

struct TRenameSettings {
    std::uint8_t DigitSerial = 0;
    std::uint8_t AlphaSerial = 0;
    std::uint8_t padding1[2] = {};
    std::int32_t StartNumber = 0;
    std::uint8_t StartLetter = 0;
    std::uint8_t padding2[3] = {};
    std::int32_t Step = 0;
    std::int32_t CaseMode = 0;
};

static_assert(sizeof(double) == 8 && alignof(double) == 8);
static_assert(sizeof(TCropSettings) == 56);
static_assert(offsetof(TCropSettings, PercentMode) == 1);
static_assert(offsetof(TCropSettings, ConstrainProportion) == 2);
static_assert(offsetof(TCropSettings, LeftPercent) == 8);
static_assert(offsetof(TCropSettings, TopPercent) == 16);
static_assert(offsetof(TCropSettings, RightPercent) == 24);
static_assert(offsetof(TCropSettings, BottomPercent) == 32);
static_assert(offsetof(TCropSettings, LeftPixel) == 40);
static_assert(offsetof(TCropSettings, TopPixel) == 44);
static_assert(offsetof(TCropSettings, RightPixel) == 48);
static_assert(offsetof(TCropSettings, BottomPixel) == 52);

static_assert(sizeof(TResizeSettings) == 16);
static_assert(offsetof(TResizeSettings, NewHeight) == 4);
static_assert(offsetof(TResizeSettings, ConstrainProportion) == 8);
static_assert(offsetof(TResizeSettings, Filter) == 12);

static_assert(sizeof(TRenameSettings) == 20);
static_assert(offsetof(TRenameSettings, AlphaSerial) == 1);
static_assert(offsetof(TRenameSettings, StartNumber) == 4);
static_assert(offsetof(TRenameSettings, StartLetter) == 8);
static_assert(offsetof(TRenameSettings, Step) == 12);
static_assert(offsetof(TRenameSettings, CaseMode) == 16);

} // namespace lumigraf
