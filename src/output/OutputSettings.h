#pragma once

#include "platform/Picture.h"
#include "platform/WriteOptions.h"

#include <array>
#include <optional>
#include <string>

namespace lumigraf {

// The entries of the output dialog's format list, in its order.
enum class OutputFormat { Keep, Jpeg, Bmp, Tga, Gif, Tiff, Pcx, Png, Ico };
inline constexpr std::array<const char*, 9> kOutputFormatTexts = {
    "Keep Original Format",      "JPEG Bitmap (*.jpg)",
    "Windows Bitmap (*.bmp)",    "Targa Bitmap (*.tga)",
    "CompuServe Bitmap (*.gif)", "TIFF Bitmap (*.tif)",
    "PaintBrush (*.pcx)",        "Portable Network Graphics (*.png)",
    "Windows Icon (*.ico)"};

// The extension an entry gives every output, without the dot; "" for Keep.
std::string targetExtension(OutputFormat format);

enum class BmpColours { BlackWhite, BlackWhiteDithered, Colours16, Colours256, TrueColour };
enum class TgaColours { Monochrome, Colours256, TrueColour };
enum class GifColours { Monochrome, Colours16, Colours256 };
enum class TiffColours { Monochrome, Colours256, TrueColour };
enum class TiffCompression { None, Lzw, Jpeg, Zip };
enum class IcoColours { Colours16, Colours256, TrueColour };

// Every option group of the output dialog, with the dialog's defaults, and the
// animated-GIF choice of the settings dialog.
struct OutputSettings {
    OutputFormat format = OutputFormat::Jpeg;
    int jpegQuality = 100;
    BmpColours bmp = BmpColours::TrueColour;
    TgaColours tga = TgaColours::TrueColour;
    bool tgaCompression = false;
    GifColours gif = GifColours::Colours256;
    bool gifTransparent = false;
    Rgb gifTransparentColour{255, 255, 255};
    TiffColours tiff = TiffColours::TrueColour;
    TiffCompression tiffCompression = TiffCompression::None;
    int icoSize = 32; // 16, 32 or 64
    IcoColours ico = IcoColours::Colours256;
    bool icoTransparent = false;
    Rgb icoTransparentColour{255, 255, 255};
    PaletteMethod gifAnimation = PaletteMethod::Adapt;
};

// What the writer of the chosen entry is given: the entry's branch when the output
// extension is the entry's own, else nullopt (the general branch decides).
std::optional<WriteOptions> entryWriteOptions(const OutputSettings& settings,
                                              const std::string& outputExtension);
// The one-frame GIF written from a GIF source: the GIF group's depth and colour.
WriteOptions gifGroupWriteOptions(const OutputSettings& settings);

} // namespace lumigraf
