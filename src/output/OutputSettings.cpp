/*
 * Holds the table of output formats and translates between two descriptions of how a picture is
 * written: OutputSettings, with one option group per format, and the WriteOptions a writer takes.
 * The table drives the checks, since applyWriteOptions refuses options and depths that the chosen
 * entry does not list. entryWriteOptions and gifGroupWriteOptions go the other way and turn a
 * group into fresh WriteOptions. GIF has its own function because entryWriteOptions declines that
 * format.
 */
#include "OutputSettings.h"

#include "platform/Error.h"

#include <algorithm>

namespace lumigraf {

const std::vector<OutputFormatEntry>& outputFormats() {
    // A row's position must equal its OutputFormat value, because outputFormat uses the value as
    // an index: Gif is 4 and stands in the fifth row. A new format therefore needs the same place
    // in the enum and here. The trailing false on the last two rows keeps them out of the dialog.
    static const std::vector<OutputFormatEntry> entries = {
        {OutputFormat::Keep, "Keep Original Format", "", "keep", {}, {}},
        {OutputFormat::Jpeg, "JPEG Bitmap (*.jpg)", "jpg", "jpg", {"quality"}, {}},
        {OutputFormat::Bmp,
         "Windows Bitmap (*.bmp)",
         "bmp",
         "bmp",
         {"bits", "dither"},
         {24, 1, 4, 8}},
        {OutputFormat::Tga, "Targa Bitmap (*.tga)", "tga", "tga", {"bits", "rle"}, {24, 1, 8}},
        {OutputFormat::Gif,
         "CompuServe Bitmap (*.gif)",
         "gif",
         "gif",
         {"bits", "transparent"},
         {8, 1, 4}},
        {OutputFormat::Tiff,
         "TIFF Bitmap (*.tif)",
         "tif",
         "tif",
         {"bits", "compression"},
         {24, 1, 8}},
        {OutputFormat::Pcx, "PaintBrush (*.pcx)", "pcx", "pcx", {}, {}},
        {OutputFormat::Png, "Portable Network Graphics (*.png)", "png", "png", {}, {}},
        {OutputFormat::Ico,
         "Windows Icon (*.ico)",
         "ico",
         "ico",
         {"bits", "icon-size", "transparent"},
         {8, 4, 24, 32}},
        {OutputFormat::Webp,
         "WebP Image (*.webp)",
         "webp",
         "webp",
         {"quality", "lossless"},
         {},
         false},
        {OutputFormat::Avif, "AV1 Image (*.avif)", "avif", "avif", {"quality"}, {}, false},
    };
    return entries;
}

const OutputFormatEntry& outputFormat(OutputFormat format) {
    // There is no range check, so a value cast from an integer must already lie within the table.
    return outputFormats()[static_cast<std::size_t>(format)];
}

std::string targetExtension(OutputFormat format) {
    return outputFormat(format).extension;
}

// Every throw comes before the first assignment, so a refused call leaves the settings as they
// were. Only the group of s.format is written.
void applyWriteOptions(OutputSettings& s, const WriteOptions& o,
                       const std::vector<std::string>& given) {
    const OutputFormatEntry& entry = outputFormat(s.format);
    const auto isGiven = [&](const char* option) {
        return std::find(given.begin(), given.end(), option) != given.end();
    };
    for (const std::string& option : given) {
        if (std::find(entry.options.begin(), entry.options.end(), option) == entry.options.end()) {
            throw Error("--" + option + " does not apply to --format " + entry.name);
        }
    }
    // The first depth listed is the default, 24 for BMP and 8 for GIF. Entries without depths get
    // 0, which their cases below do not read.
    int bits = entry.bits.empty() ? 0 : entry.bits.front();
    if (isGiven("bits")) {
        if (std::find(entry.bits.begin(), entry.bits.end(), o.bits) == entry.bits.end()) {
            // Sorted in a copy, because the table's own order carries the default: BMP's 24, 1, 4,
            // 8 is reported as "1, 4, 8, 24".
            std::vector<int> offered = entry.bits;
            std::sort(offered.begin(), offered.end());
            std::string list;
            for (int b : offered) {
                list += (list.empty() ? "" : ", ") + std::to_string(b);
            }
            throw Error(std::string("--format ") + entry.name + " takes --bits " + list);
        }
        bits = o.bits;
    }
    switch (s.format) {
    case OutputFormat::Jpeg:
        s.jpegQuality = o.quality;
        break;
    case OutputFormat::Bmp:
        // BmpColours has a single dithered value, black and white with Stucki. Stucki at 8 bits is
        // therefore refused, and Floyd-Steinberg at every depth.
        if (o.dither == Dither::FloydSteinberg || (o.dither == Dither::Stucki && bits != 1)) {
            throw Error("--format bmp dithers only black and white: --bits 1 --dither stucki");
        }
        s.bmp = bits == 1   ? (o.dither == Dither::Stucki ? BmpColours::BlackWhiteDithered
                                                          : BmpColours::BlackWhite)
                : bits == 4 ? BmpColours::Colours16
                : bits == 8 ? BmpColours::Colours256
                            : BmpColours::TrueColour;
        break;
    case OutputFormat::Tga:
        s.tga = bits == 1   ? TgaColours::Monochrome
                : bits == 8 ? TgaColours::Colours256
                            : TgaColours::TrueColour;
        s.tgaCompression = o.rle;
        break;
    case OutputFormat::Gif:
        s.gif = bits == 1   ? GifColours::Monochrome
                : bits == 4 ? GifColours::Colours16
                            : GifColours::Colours256;
        // The presence of a colour is what switches transparency on. Without one the colour
        // returns to white instead of keeping an earlier choice.
        s.gifTransparent = o.transparent.has_value();
        s.gifTransparentColour = o.transparent.value_or(Rgb{255, 255, 255});
        break;
    case OutputFormat::Tiff:
        s.tiff = bits == 1   ? TiffColours::Monochrome
                 : bits == 8 ? TiffColours::Colours256
                             : TiffColours::TrueColour;
        s.tiffCompression = o.compression == Compression::Lzw       ? TiffCompression::Lzw
                            : o.compression == Compression::Jpeg    ? TiffCompression::Jpeg
                            : o.compression == Compression::Deflate ? TiffCompression::Zip
                                                                    : TiffCompression::None;
        break;
    case OutputFormat::Ico:
        // 24 and 32 share one setting, which entryWriteOptions turns into 32 bits.
        s.ico = bits == 4                  ? IcoColours::Colours16
                : bits == 24 || bits == 32 ? IcoColours::TrueColour
                                           : IcoColours::Colours256;
        s.icoSize = o.iconSize;
        s.icoTransparent = o.transparent.has_value();
        s.icoTransparentColour = o.transparent.value_or(Rgb{255, 255, 255});
        break;
    case OutputFormat::Webp:
        // When the option was not given, the value comes from a fresh OutputSettings, 90 here and
        // 80 for AVIF, whatever o or s held before.
        s.webpQuality = isGiven("quality") ? o.quality : OutputSettings{}.webpQuality;
        s.webpLossless = o.lossless;
        break;
    case OutputFormat::Avif:
        s.avifQuality = isGiven("quality") ? o.quality : OutputSettings{}.avifQuality;
        break;
    case OutputFormat::Keep:
    case OutputFormat::Pcx:
    case OutputFormat::Png:
        break;
    }
}

std::optional<WriteOptions> entryWriteOptions(const OutputSettings& s,
                                              const std::string& outputExtension) {
    // The comparison is exact, so the extension must arrive in lower case with its dot. With the
    // JPEG entry, ".jpg" matches but ".jpeg" gives nullopt, and the caller falls back to its
    // general options.
    const std::string own = "." + targetExtension(s.format);
    if (s.format == OutputFormat::Keep || s.format == OutputFormat::Gif || outputExtension != own) {
        return std::nullopt;
    }
    WriteOptions o;
    // Dithering is off for each format unless the dithered BMP choice below turns it on again.
    o.dither = Dither::None;
    switch (s.format) {
    case OutputFormat::Jpeg:
        o.quality = s.jpegQuality;
        o.makerTags = true;
        o.regenerateThumbnail = true;
        break;
    case OutputFormat::Bmp:
        switch (s.bmp) {
        case BmpColours::BlackWhite:
            o.bits = 1;
            break;
        case BmpColours::BlackWhiteDithered:
            o.bits = 1;
            o.dither = Dither::Stucki;
            break;
        case BmpColours::Colours16:
            o.bits = 4;
            break;
        case BmpColours::Colours256:
            o.bits = 8;
            break;
        case BmpColours::TrueColour:
            o.bits = 24;
            break;
        }
        break;
    case OutputFormat::Tga:
        o.bits = s.tga == TgaColours::Monochrome ? 1 : s.tga == TgaColours::Colours256 ? 8 : 24;
        o.rle = s.tgaCompression;
        break;
    case OutputFormat::Tiff:
        o.bits = s.tiff == TiffColours::Monochrome ? 1 : s.tiff == TiffColours::Colours256 ? 8 : 24;
        o.compression = s.tiffCompression == TiffCompression::None   ? Compression::None
                        : s.tiffCompression == TiffCompression::Lzw  ? Compression::Lzw
                        : s.tiffCompression == TiffCompression::Jpeg ? Compression::Jpeg
                                                                     : Compression::Deflate;
        break;
    case OutputFormat::Pcx:
    case OutputFormat::Png:
        o.bits = 8; // a 256-colour palette picture, never true colour
        break;
    case OutputFormat::Ico:
        o.iconSize = s.icoSize;
        // True colour means 32 bits for an icon, where TGA and TIFF above use 24.
        o.bits = s.ico == IcoColours::Colours16 ? 4 : s.ico == IcoColours::Colours256 ? 8 : 32;
        if (s.icoTransparent) {
            o.transparent = s.icoTransparentColour;
        }
        break;
    case OutputFormat::Webp:
        o.quality = s.webpQuality;
        o.lossless = s.webpLossless;
        break;
    case OutputFormat::Avif:
        o.quality = s.avifQuality;
        break;
    // Not reached, as both formats have already returned nullopt.
    case OutputFormat::Keep:
    case OutputFormat::Gif:
        break;
    }
    return o;
}

// Takes no extension, so the caller must already know that a GIF is being written. With Colours16
// and transparency on, the result has 4 bits and the group's colour; with it off, transparent
// keeps its default.
WriteOptions gifGroupWriteOptions(const OutputSettings& s) {
    WriteOptions o;
    o.dither = Dither::None;
    o.bits = s.gif == GifColours::Monochrome ? 1 : s.gif == GifColours::Colours16 ? 4 : 8;
    if (s.gifTransparent) {
        o.transparent = s.gifTransparentColour;
    }
    return o;
}

} // namespace lumigraf
