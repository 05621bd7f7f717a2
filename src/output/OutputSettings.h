#pragma once

#include "platform/Picture.h"
#include "platform/WriteOptions.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace lumigraf {

// The entries of the output dialog's format list, in its order, then the formats
// only the command line offers.
enum class OutputFormat { Keep, Jpeg, Bmp, Tga, Gif, Tiff, Pcx, Png, Ico, Webp, Avif };

// What an entry is: its caption in the list, the extension it gives every output
// (without the dot; "" for Keep, which keeps each picture's own), its short name on
// the command line, and the options of its group, as the writer options that set them.
struct OutputFormatEntry {
    OutputFormat format;
    const char* caption;
    const char* extension;
    const char* name;
    std::vector<std::string> options; // of "bits", "dither", "quality", "compression",
                                      // "rle", "icon-size", "transparent", "lossless"
    std::vector<int> bits;            // the depths the group offers; the first is its default
    bool inDialog = true;             // listed by the output dialog, not only the command line
};

// Every entry, in list order (index = the OutputFormat value).
const std::vector<OutputFormatEntry>& outputFormats();
const OutputFormatEntry& outputFormat(OutputFormat format);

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
    int webpQuality = 90;
    bool webpLossless = false;
    int avifQuality = 80;
};

// What the writer of the chosen entry is given: the entry's branch when the output
// extension is the entry's own, else nullopt (the general branch decides).
std::optional<WriteOptions> entryWriteOptions(const OutputSettings& settings,
                                              const std::string& outputExtension);
// The one-frame GIF written from a GIF source: the GIF group's depth and colour.
WriteOptions gifGroupWriteOptions(const OutputSettings& settings);

// The other way round: sets the chosen entry's group (settings.format) from writer
// options, as far as the group offers them; `given` names the options that were set
// (an option not given keeps the group's default). Throws Error saying what the
// group does not offer.
void applyWriteOptions(OutputSettings& settings, const WriteOptions& options,
                       const std::vector<std::string>& given);

} // namespace lumigraf
