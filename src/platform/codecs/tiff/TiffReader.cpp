/*
 * Reads the first picture of a TIFF together with its metadata. readTiff first has describe
 * collect the tags into a Layout, then checks that the strips or tiles lie within the data and
 * that their decoded size is acceptable, all before any pixel is decoded. The Layout's direct flag
 * then selects decodeDirect or the decodeWithRgbaImage fallback. Resolution, ICC profile and page
 * count come from the still open handle, and orientation is applied after the resolution because
 * it may swap the two axes.
 */
#include "TiffReader.h"

#include "../../Error.h"
#include "../../Limits.h"
#include "../../exif/Exif.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace lumigraf::tiff {

namespace {

// Photographs carry at most colour, alpha and a few spot channels; far more
// samples per pixel only make a small header ask for huge rows.
constexpr int kMaxSamples = 16;
// Bounds of the decoding buffer next to the picture itself. Writers keep strips
// and tiles small (libtiff already cuts single uncompressed strips into pieces),
// so only a huge compressed strip or an oversized tile meets them.
constexpr std::uint64_t kMaxBlockBytes = std::uint64_t(256) << 20;
// Leaves room for ordinary tiles around tiny pictures, where twice the picture size would be too
// strict a bound.
constexpr std::uint64_t kTileSlack = std::uint64_t(16) << 20;

// These are the depths unpackSamples can handle; others leave the direct path.
bool isUsableDepth(int bits) {
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16;
}

// Returns how many leading samples carry colour, or 0 when the direct path cannot take the
// picture. It may also change layout.photometric and the handle's JPEG colour mode.
int colourSamplesOf(TIFF* tiff, Layout& layout) {
    switch (layout.photometric) {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK:
        return 1;
    case PHOTOMETRIC_PALETTE:
        // readPalette and its lookup are meant for small maps, so deeper palette indices go to the
        // fallback.
        return layout.bits <= 8 ? 1 : 0;
    case PHOTOMETRIC_RGB:
        return 3;
    case PHOTOMETRIC_YCBCR:
        // libjpeg converts JPEG-compressed YCbCr to RGB itself, subsampling included.
        if (layout.compression == COMPRESSION_JPEG && layout.planar == PLANARCONFIG_CONTIG &&
            layout.bits == 8 && TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB)) {
            // From here on the decoder delivers RGB, so the mapper has to treat the samples as
            // such.
            layout.photometric = PHOTOMETRIC_RGB;
            return 3;
        }
        return 0;
    default:
        return 0;
    }
}

// Finds the first extra sample declared as alpha. It needs layout.colourSamples to be set already,
// so that a colour sample cannot be taken for alpha.
void findAlpha(TIFF* tiff, Layout& layout) {
    std::uint16_t count = 0;
    std::uint16_t* types = nullptr;
    // A count above the samples per pixel would make the first index below negative.
    if (!TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &types) || !types ||
        count > layout.samples) {
        return;
    }
    // Unspecified extra samples (masks, spot colours) are not transparency.
    const int first = layout.samples - count;
    // Extra samples come last in a pixel: with 5 samples and 2 extras they are samples 3 and 4.
    for (int i = 0; i < count; ++i) {
        if ((types[i] == EXTRASAMPLE_ASSOCALPHA || types[i] == EXTRASAMPLE_UNASSALPHA) &&
            first + i >= layout.colourSamples) {
            layout.alphaSample = first + i;
            layout.associatedAlpha = types[i] == EXTRASAMPLE_ASSOCALPHA;
            return;
        }
    }
}

Layout describe(TiffFile& file) {
    TIFF* tiff = file.get();
    Layout layout;
    if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.width) ||
        !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.height)) {
        file.fail("TIFF without picture size");
    }
    // Done before the sizes enter any of the byte calculations that follow.
    checkDimensions(layout.width, layout.height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &layout.samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &layout.bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &layout.planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &layout.compression);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &layout.sampleFormat);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &layout.orientation);
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &layout.photometric)) {
        file.fail("TIFF without photometric interpretation");
    }
    layout.tiled = TIFFIsTiled(tiff) != 0;
    if (layout.samples == 0 || layout.samples > kMaxSamples) {
        throw Error("unsupported TIFF with " + std::to_string(layout.samples) +
                    " samples per pixel");
    }
    // The compression may be known to libtiff yet not built into it; stopping here names the
    // scheme in the message.
    if (!TIFFIsCODECConfigured(layout.compression)) {
        throw Error("unsupported TIFF compression " + std::to_string(layout.compression));
    }

    const bool unsignedSamples =
        layout.sampleFormat == SAMPLEFORMAT_UINT || layout.sampleFormat == SAMPLEFORMAT_VOID;
    // Returning before direct is set sends signed, floating-point and odd-depth pictures to the
    // fallback instead of refusing them.
    if (!unsignedSamples || !isUsableDepth(layout.bits)) {
        return layout;
    }
    layout.colourSamples = colourSamplesOf(tiff, layout);
    if (layout.colourSamples == 0 || layout.samples < layout.colourSamples) {
        return layout;
    }
    findAlpha(tiff, layout);
    layout.direct = true;
    return layout;
}

// Every strip or tile must lie inside the data: a cut file is refused here instead
// of being decoded into a partial picture.
void checkDataPresent(TiffFile& file, const Layout& layout, std::uint64_t size) {
    TIFF* tiff = file.get();
    // For separate planes libtiff's count includes the strips or tiles of every plane, so one loop
    // covers them all.
    const std::uint32_t count = layout.tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    for (std::uint32_t i = 0; i < count; ++i) {
        int failed = 0;
        const std::uint64_t offset = TIFFGetStrileOffsetWithErr(tiff, i, &failed);
        const std::uint64_t length = TIFFGetStrileByteCountWithErr(tiff, i, &failed);
        file.check(!failed, "damaged TIFF data");
        // Subtracting avoids a sum that could wrap. With size 120 and offset 100, a length of 30
        // exceeds the 20 bytes left and is refused.
        if (offset > size || length > size - offset) {
            throw Error("truncated TIFF data");
        }
    }
}

// One strip or tile of every plane is decoded at a time. A tile much larger than
// the picture, or a huge compressed strip, is a lie meant to make us allocate.
void checkBlockSize(TiffFile& file, const Layout& layout) {
    TIFF* tiff = file.get();
    // Separate planes each get their own buffer in BlockReader, so the limit applies to their
    // total.
    const std::uint64_t planes = layout.planar == PLANARCONFIG_SEPARATE ? layout.samples : 1;
    if (!layout.tiled) {
        const std::uint64_t strip = TIFFStripSize64(tiff);
        file.check(strip != 0, "damaged TIFF data");
        if (strip * planes > kMaxBlockBytes) {
            throw Error("unsupported TIFF strip of " + std::to_string(strip) + " bytes");
        }
        return;
    }
    std::uint32_t tileWidth = 0;
    std::uint32_t tileHeight = 0;
    TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileHeight);
    const std::uint64_t tile = TIFFTileSize64(tiff);
    const std::string size = std::to_string(tileWidth) + " x " + std::to_string(tileHeight);
    if (tileWidth == 0 || tileHeight == 0 || tile == 0) {
        file.fail("bad TIFF tile size " + size);
    }
    const std::uint64_t rowBits = std::uint64_t(layout.width) * layout.samples * layout.bits;
    const std::uint64_t imageBytes = (rowBits + 7) / 8 * layout.height;
    // A 100 x 100 RGB picture with 8-bit samples has 30000 bytes, so its tiles may take 60000
    // bytes plus 16 MiB. For large pictures the fixed 256 MiB cap takes over.
    if (tile * planes > std::min(kMaxBlockBytes, 2 * imageBytes + kTileSlack)) {
        throw Error("unsupported TIFF tile size " + size);
    }
}

void readResolution(TIFF* tiff, Picture& picture) {
    std::uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    // Converts to dots per inch: 100 per centimetre becomes 254. Without an absolute unit the
    // factor 0 yields 0, the same result as a missing resolution.
    const double perInch = unit == RESUNIT_CENTIMETER ? 2.54 : unit == RESUNIT_INCH ? 1.0 : 0.0;
    const auto dpi = [&](ttag_t tag) {
        float value = 0;
        // A damaged rational can come out infinite or not a number, so such values are treated as
        // missing.
        if (!TIFFGetField(tiff, tag, &value) || !std::isfinite(value) || value <= 0) {
            return 0.0;
        }
        return value * perInch;
    };
    picture.xResolution = dpi(TIFFTAG_XRESOLUTION);
    picture.yResolution = dpi(TIFFTAG_YRESOLUTION);
}

void readIcc(TIFF* tiff, Picture& picture) {
    std::uint32_t length = 0;
    void* profile = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &length, &profile) && profile && length) {
        const auto* bytes = static_cast<const std::uint8_t*>(profile);
        // The profile memory belongs to libtiff and goes away with the handle, so the bytes are
        // copied.
        picture.icc.assign(bytes, bytes + length);
    }
}

} // namespace

Picture readTiff(ByteView data) {
    // A classic TIFF header alone takes 8 bytes.
    if (data.size() < 8) {
        throw Error("truncated TIFF data");
    }
    TiffFile file(data);
    const Layout layout = describe(file);
    checkDataPresent(file, layout, data.size());
    checkBlockSize(file, layout);

    // Limited to pixel decoding, so JPEG warnings count as errors only there. If decoding throws,
    // the handle is destroyed with the flag, and no reset is needed.
    file.setDecoding(true);
    Picture picture =
        layout.direct ? decodeDirect(file, layout) : decodeWithRgbaImage(file, layout);
    file.setDecoding(false);

    picture.format = "TIFF";
    // Describes the file, not the decoded result: four 16-bit samples give 64 although the direct
    // path outputs 8-bit channels.
    picture.bitsPerPixel = layout.samples * layout.bits;
    picture.bitsPerSample = layout.bits;
    picture.pages = std::max<int>(1, TIFFNumberOfDirectories(file.get()));
    readResolution(file.get(), picture);
    readIcc(file.get(), picture);
    applyOrientation(picture, layout.orientation);
    picture.exif = extractExifBlock(data);
    return picture;
}

} // namespace lumigraf::tiff
