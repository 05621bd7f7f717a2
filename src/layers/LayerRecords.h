#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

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

// Colours are 32-bit values with red in the low byte: R + 256 G + 65536 B.
using TColor = std::uint32_t;
inline constexpr TColor kBlack = 0x000000;
inline constexpr TColor kWhite = 0xFFFFFF;
inline constexpr TColor kYellow = 0x00FFFF;

// Defaults are those of a new layer; the editor places a new watermark at a random
// spot, a design without a position gets the centre.
struct TTextSettings {
    std::int32_t Alpha = 255;
    std::int32_t Angle = 0; // degrees clockwise on screen; 0 and 360 mean none
    std::uint8_t Tile = 0;
    std::uint8_t padding1[3] = {};
    std::int32_t TileSpacing = 0; // original pixels
    double CenterX = 0.5;         // the block's centre / picture width
    double CenterY = 0.5;
    std::uint8_t AutoResize = 0;
    std::uint8_t padding2[3] = {};
    std::int32_t TextWidth = 0; // written by rendering, in working pixels
    std::int32_t BoxWidth = 0;
    std::int32_t BoxHeight = 0;
    double AutoWidthRatio = 0; // block width / picture width, with AutoResize
    double AutoAspect = 0;     // block height / block width, with AutoResize
    std::uint8_t Bold = 0;
    std::uint8_t Italic = 0;
    std::uint8_t Underline = 0;
    std::uint8_t Vertical = 0;
    std::uint8_t AlignLeft = 1;
    std::uint8_t AlignCenter = 0;
    std::uint8_t AlignRight = 0;
    std::uint8_t padding3 = 0;
    std::int32_t FontIndex = 0;
    // The text settings dialog's starting values: 18 x 36, rows 20 apart, white.
    std::int32_t FontWidth = 18; // original pixels
    std::int32_t FontHeight = 36;
    std::int32_t LineSpacing = 20;
    TColor TextColor = kWhite;
    std::uint8_t LockRatio = 0;
    std::uint8_t Shadow = 0;
    std::uint8_t padding4[2] = {};
    TColor ShadowColor = kBlack;
    std::int32_t ShadowDistance = 2;
    std::int32_t ShadowSoftening = 2;
    std::uint8_t Background = 0;
    std::uint8_t padding5[3] = {};
    TColor BackgroundColor = kWhite;
    std::uint8_t padding6[4] = {};
};

struct TImageSettings {
    std::uint8_t LockAspect = 1;
    std::uint8_t padding1[3] = {};
    std::int32_t WidthPercent = 100; // of the image's own size, 1..500
    std::int32_t HeightPercent = 100;
    std::int32_t Alpha = 255;
    std::int32_t Angle = 0;
    std::uint8_t Tile = 0;
    std::uint8_t padding2[3] = {};
    std::int32_t TileSpacing = 0;
    std::uint8_t padding3[4] = {};
    double CenterX = 0.5;
    double CenterY = 0.5;
    std::uint8_t AutoResize = 0;
    std::uint8_t padding4[7] = {};
    std::int32_t ImageWidth = 0; // written by rendering, in working pixels
    std::int32_t ImageHeight = 0;
    double AutoWidthRatio = 0;
    double AutoAspect = 0;
};

struct TFrameSettings {
    std::uint8_t Texture = 1;
    std::uint8_t Pattern = 0;
    std::uint8_t OuterLine = 0;
    std::uint8_t padding1 = 0;
    std::int32_t TextureIndex = 0;
    std::int32_t PatternIndex = 0;
    TColor BackColor = kBlack;
    std::int32_t Shape = 0;      // 0 rectangle, 1 ellipse, 2 diamond
    std::int32_t FrameSize = 30; // original pixels
    std::uint8_t InnerLine = 0;
    std::uint8_t padding2[3] = {};
    std::int32_t InnerLineWidth = 3;
    TColor InnerLineColor = kBlack;
    std::int32_t TextureAlpha = 255;
    std::int32_t DiamondPoints[10] = {}; // five (x, y) points, computed by the layer
    std::int32_t PatternOffsetX = 0;
    std::int32_t PatternOffsetY = 0;
    TColor PatternBackColor = kBlack;
    std::int32_t PatternOpacity = 100; // percent
    std::uint8_t HighQuality = 0;      // stretch the pattern with Lanczos3
    std::uint8_t LowQuality = 1;       // stretch the pattern plainly
    std::uint8_t padding3[2] = {};
    std::int32_t LineWidth = 3;
    std::int32_t FrameWidth = 0;
    TColor LineColor1 = 4227327; // orange 255, 128, 64
    TColor LineColor2 = kYellow;
    TColor LineColor3 = 4194432; // purple 128, 0, 64
    std::int32_t LoadedPattern = 0;
    std::int32_t RequestedPattern = 0;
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
static_assert(sizeof(TTextSettings) == 120);
static_assert(offsetof(TTextSettings, Angle) == 4);
static_assert(offsetof(TTextSettings, Tile) == 8);
static_assert(offsetof(TTextSettings, TileSpacing) == 12);
static_assert(offsetof(TTextSettings, CenterX) == 16);
static_assert(offsetof(TTextSettings, CenterY) == 24);
static_assert(offsetof(TTextSettings, AutoResize) == 32);
static_assert(offsetof(TTextSettings, TextWidth) == 36);
static_assert(offsetof(TTextSettings, BoxWidth) == 40);
static_assert(offsetof(TTextSettings, BoxHeight) == 44);
static_assert(offsetof(TTextSettings, AutoWidthRatio) == 48);
static_assert(offsetof(TTextSettings, AutoAspect) == 56);
static_assert(offsetof(TTextSettings, Bold) == 64);
static_assert(offsetof(TTextSettings, Vertical) == 67);
static_assert(offsetof(TTextSettings, AlignRight) == 70);
static_assert(offsetof(TTextSettings, FontIndex) == 72);
static_assert(offsetof(TTextSettings, FontWidth) == 76);
static_assert(offsetof(TTextSettings, FontHeight) == 80);
static_assert(offsetof(TTextSettings, LineSpacing) == 84);
static_assert(offsetof(TTextSettings, TextColor) == 88);
static_assert(offsetof(TTextSettings, LockRatio) == 92);
static_assert(offsetof(TTextSettings, Shadow) == 93);
static_assert(offsetof(TTextSettings, ShadowColor) == 96);
static_assert(offsetof(TTextSettings, ShadowDistance) == 100);
static_assert(offsetof(TTextSettings, ShadowSoftening) == 104);
static_assert(offsetof(TTextSettings, Background) == 108);
static_assert(offsetof(TTextSettings, BackgroundColor) == 112);

static_assert(sizeof(TImageSettings) == 80);
static_assert(offsetof(TImageSettings, WidthPercent) == 4);
static_assert(offsetof(TImageSettings, HeightPercent) == 8);
static_assert(offsetof(TImageSettings, Alpha) == 12);
static_assert(offsetof(TImageSettings, Angle) == 16);
static_assert(offsetof(TImageSettings, Tile) == 20);
static_assert(offsetof(TImageSettings, TileSpacing) == 24);
static_assert(offsetof(TImageSettings, CenterX) == 32);
static_assert(offsetof(TImageSettings, CenterY) == 40);
static_assert(offsetof(TImageSettings, AutoResize) == 48);
static_assert(offsetof(TImageSettings, ImageWidth) == 56);
static_assert(offsetof(TImageSettings, ImageHeight) == 60);
static_assert(offsetof(TImageSettings, AutoWidthRatio) == 64);
static_assert(offsetof(TImageSettings, AutoAspect) == 72);

static_assert(sizeof(TFrameSettings) == 128);
static_assert(offsetof(TFrameSettings, OuterLine) == 2);
static_assert(offsetof(TFrameSettings, TextureIndex) == 4);
static_assert(offsetof(TFrameSettings, PatternIndex) == 8);
static_assert(offsetof(TFrameSettings, BackColor) == 12);
static_assert(offsetof(TFrameSettings, Shape) == 16);
static_assert(offsetof(TFrameSettings, FrameSize) == 20);
static_assert(offsetof(TFrameSettings, InnerLine) == 24);
static_assert(offsetof(TFrameSettings, InnerLineWidth) == 28);
static_assert(offsetof(TFrameSettings, InnerLineColor) == 32);
static_assert(offsetof(TFrameSettings, TextureAlpha) == 36);
static_assert(offsetof(TFrameSettings, DiamondPoints) == 40);
static_assert(offsetof(TFrameSettings, PatternOffsetX) == 80);
static_assert(offsetof(TFrameSettings, PatternOffsetY) == 84);
static_assert(offsetof(TFrameSettings, PatternBackColor) == 88);
static_assert(offsetof(TFrameSettings, PatternOpacity) == 92);
static_assert(offsetof(TFrameSettings, HighQuality) == 96);
static_assert(offsetof(TFrameSettings, LowQuality) == 97);
static_assert(offsetof(TFrameSettings, LineWidth) == 100);
static_assert(offsetof(TFrameSettings, FrameWidth) == 104);
static_assert(offsetof(TFrameSettings, LineColor1) == 108);
static_assert(offsetof(TFrameSettings, LineColor2) == 112);
static_assert(offsetof(TFrameSettings, LineColor3) == 116);
static_assert(offsetof(TFrameSettings, LoadedPattern) == 120);
static_assert(offsetof(TFrameSettings, RequestedPattern) == 124);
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

// Records are copied to and from template files as bytes.
static_assert(std::is_trivially_copyable_v<TTextSettings> &&
              std::is_trivially_copyable_v<TImageSettings> &&
              std::is_trivially_copyable_v<TFrameSettings> &&
              std::is_trivially_copyable_v<TCropSettings> &&
              std::is_trivially_copyable_v<TResizeSettings> &&
              std::is_trivially_copyable_v<TRenameSettings>);

} // namespace lumigraf
