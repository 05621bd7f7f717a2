/*
 * Works out writer settings from a decoded picture and the bytes of its file. sourceWriteOptions
 * takes the colour depth from the picture, then branches on its format and calls the helper that
 * reads the file's own headers: quantisation tables for JPEG, the first directory for TIFF, the
 * chunk list for WebP. The helpers report data they cannot use as 0 or false, which the caller
 * turns into a default. The JPEG estimate compares against reference tables that are built once
 * and shared by later calls.
 */
#include "SourceSettings.h"

#include "platform/codecs/jpeg/JpegTransform.h"

#include <algorithm>
#include <array>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <string_view>

namespace lumigraf {

namespace {

// pub must stay the first member: libjpeg hands back a pointer to it, which jumpOnError casts to
// the whole struct.
struct JumpErrors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, and its default one ends the process; the jump
// goes back to the setjmp in estimateJpegQuality instead.
void jumpOnError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JumpErrors*>(cinfo->err)->jump, 1);
}

void silent(j_common_ptr, int) {}

using QuantTable = std::array<unsigned, DCTSIZE2>;

// libjpeg's own luminance tables for qualities 1 to 100, in natural order.
const std::array<QuantTable, 101>& referenceTables() {
    // A static local is initialised once, even when several threads arrive together. Entry 0 stays
    // zero so that the index equals the quality.
    static const std::array<QuantTable, 101> tables = [] {
        std::array<QuantTable, 101> made{};
        jpeg_compress_struct cinfo{};
        jpeg_error_mgr errors{};
        cinfo.err = jpeg_std_error(&errors);
        jpeg_create_compress(&cinfo);
        cinfo.in_color_space = JCS_RGB;
        cinfo.input_components = 3;
        jpeg_set_defaults(&cinfo);
        for (int q = 1; q <= 100; ++q) {
            // TRUE holds the entries to 1 to 255, as baseline JPEG needs.
            jpeg_set_quality(&cinfo, q, TRUE);
            for (int i = 0; i < DCTSIZE2; ++i) {
                made[static_cast<std::size_t>(q)][static_cast<std::size_t>(i)] =
                    cinfo.quant_tbl_ptrs[0]->quantval[i];
            }
        }
        jpeg_destroy_compress(&cinfo);
        return made;
    }();
    return tables;
}

int tiffCompression(ByteView file) {
    if (file.size() < 8) {
        return 0;
    }
    // "II" files store the low byte first, "MM" files the high byte; the check below refuses
    // anything else.
    const bool big = file[0] == 'M';
    const auto u16 = [&](std::size_t at) -> unsigned {
        return big ? (unsigned(file[at]) << 8) | file[at + 1]
                   : (unsigned(file[at + 1]) << 8) | file[at];
    };
    const auto u32 = [&](std::size_t at) -> std::size_t {
        return big ? (std::size_t(u16(at)) << 16) | u16(at + 2)
                   : (std::size_t(u16(at + 2)) << 16) | u16(at);
    };
    if ((file[0] != 'I' && file[0] != 'M') || file[1] != file[0] || u16(2) != 42) {
        return 0;
    }
    const std::size_t ifd = u32(4);
    if (ifd + 2 > file.size()) {
        return 0;
    }
    const std::size_t count = u16(ifd);
    // Entries are 12 bytes after a 2-byte count, so entry i ends at ifd + 14 + 12 * i; a directory
    // cut short ends the search there.
    for (std::size_t i = 0; i < count && ifd + 14 + 12 * i <= file.size(); ++i) {
        const std::size_t entry = ifd + 2 + 12 * i;
        // Tag 259 is Compression. Its 16-bit value sits at the start of the 4-byte value field in
        // either byte order, so u16 reads it directly.
        if (u16(entry) == 259) {
            return static_cast<int>(u16(entry + 8));
        }
    }
    return 0;
}

// Whether the first picture of a WebP file is stored lossless: its first image
// chunk is "VP8L" rather than "VP8 " (an animation's frames are looked into).
bool webpLossless(ByteView file) {
    // The chunks begin after "RIFF", the file size and "WEBP", 12 bytes in all.
    std::size_t at = 12;
    while (at + 8 <= file.size()) {
        const std::string_view fourcc(reinterpret_cast<const char*>(file.data() + at), 4);
        // The size is little-endian and leaves out the 8 header bytes. Chunks are padded to an
        // even length, so a size of 5 moves on by 8 + 5 + 1 = 14.
        const std::size_t size = std::size_t(file[at + 4]) | (std::size_t(file[at + 5]) << 8) |
                                 (std::size_t(file[at + 6]) << 16) |
                                 (std::size_t(file[at + 7]) << 24);
        if (fourcc == "VP8L") {
            return true;
        }
        if (fourcc == "VP8 ") {
            return false;
        }
        // A frame's own chunks follow its 16 bytes of placement and timing.
        at += fourcc == "ANMF" ? 8 + 16 : 8 + size + (size & 1);
    }
    return false;
}

} // namespace

int estimateJpegQuality(ByteView jpeg) {
    jpeg_decompress_struct cinfo{};
    JumpErrors errors{};
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = jumpOnError;
    errors.pub.emit_message = silent;
    QuantTable table{};
    // This must be set before the first libjpeg call that can fail. Destroying is valid even if
    // creation failed, because cinfo starts zeroed.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return 0;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    const JQUANT_TBL* source = cinfo.quant_tbl_ptrs[0];
    if (!source) {
        jpeg_destroy_decompress(&cinfo);
        return 0;
    }
    // The table belongs to cinfo, so it is copied out before cinfo is destroyed.
    for (int i = 0; i < DCTSIZE2; ++i) {
        table[static_cast<std::size_t>(i)] = source->quantval[i];
    }
    jpeg_destroy_decompress(&cinfo);

    int best = 0;
    long bestDistance = LONG_MAX;
    const auto& references = referenceTables();
    for (int q = 1; q <= 100; ++q) {
        long distance = 0;
        for (std::size_t i = 0; i < table.size(); ++i) {
            distance += std::labs(long(table[i]) - long(references[std::size_t(q)][i]));
        }
        // The distance is the sum of absolute differences over the 64 entries; a table libjpeg
        // made at quality 75 gives 0 there. On a tie the lower quality stays.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = q;
        }
    }
    return best;
}

WriteOptions sourceWriteOptions(const Picture& source, ByteView file) {
    WriteOptions options;
    options.dither = Dither::None;
    const int bits = source.bitsPerPixel;
    // Depths of 1, 4 and 8 stay, others below 8 become 4, and anything above becomes 24: 2 gives
    // 4, 32 gives 24.
    options.bits = bits == 1 || bits == 4 || bits == 8 ? bits : bits < 8 ? 4 : 24;
    if (source.format == "JPEG") {
        const int quality = estimateJpegQuality(file);
        // When no quality can be estimated, 100 is used to lose as little as possible.
        options.quality = quality > 0 ? quality : 100;
        // A grey source is still written in colour: the design may draw in colour.
        const std::optional<JpegLayout> layout = jpegLayout(file);
        if (layout && layout->sampling != ChromaSampling::Grey) {
            options.jpegSampling = layout->sampling;
        }
    } else if (source.format == "TIFF") {
        switch (tiffCompression(file)) {
        case 5:
            options.compression = Compression::Lzw;
            break;
        case 7:
            options.compression = Compression::Jpeg;
            break;
        // Both codes stand for Deflate in TIFF files.
        case 8:
        case 32946:
            options.compression = Compression::Deflate;
            break;
        default:
            options.compression = Compression::None; // PackBits and others are not written
            break;
        }
    } else if (source.format == "TGA" || source.format == "Targa") {
        // Byte 2 is the Targa image type; the run-length coded types start at 9.
        options.rle = file.size() > 2 && file[2] >= 9;
    } else if (source.format == "WEBP") {
        // The quality of a lossy file is not stored; the command line's default.
        options.lossless = webpLossless(file);
        options.quality = 90;
    } else if (source.format == "ICO" || source.format == "CUR") {
        // The width alone sets the size, held to 1 to 256: a 300 pixel wide source gives 256.
        options.iconSize = std::clamp(source.width(), 1, 256);
    }
    return options;
}

} // namespace lumigraf
