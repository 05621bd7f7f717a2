#include "OutputSettings.h"

namespace lumigraf {

std::string targetExtension(OutputFormat format) {
    static constexpr std::array<const char*, 9> kExtensions = {"",    "jpg", "bmp", "tga", "gif",
                                                               "tif", "pcx", "png", "ico"};
    return kExtensions[static_cast<std::size_t>(format)];
}

std::optional<WriteOptions> entryWriteOptions(const OutputSettings& s,
                                              const std::string& outputExtension) {
    const std::string own = "." + targetExtension(s.format);
    if (s.format == OutputFormat::Keep || s.format == OutputFormat::Gif || outputExtension != own) {
        return std::nullopt;
    }
    WriteOptions o;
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
        o.bits = s.ico == IcoColours::Colours16 ? 4 : s.ico == IcoColours::Colours256 ? 8 : 32;
        if (s.icoTransparent) {
            o.transparent = s.icoTransparentColour;
        }
        break;
    case OutputFormat::Keep:
    case OutputFormat::Gif:
        break;
    }
    return o;
}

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
