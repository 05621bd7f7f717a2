/*
 * Builds JPEG files and takes them apart with libjpeg directly, as pixels or as stored
 * coefficients. The libjpeg functions share one shape: install the error hook, mark the return
 * point with setjmp, then create, use and destroy the codec objects. A fatal libjpeg error jumps
 * back to that point, where the objects are destroyed, a test failure is recorded and an empty
 * result returned.
 */
#include "JpegTestFiles.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <gtest/gtest.h>
#include <iterator>

namespace lumigraf::test {

namespace {

// "pub" must stay the first member: libjpeg keeps a pointer to it alone, and jumpOut casts that
// pointer back to the whole struct.
struct Throwing {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg does not expect error_exit to return, and its default one ends the process; the jump
// fails just the one test.
[[noreturn]] void jumpOut(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<Throwing*>(cinfo->err)->jump, 1);
}

} // namespace

FastBitmap detailedPattern(int width, int height) {
    FastBitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.row(y);
        for (int x = 0; x < width; ++x) {
            // Sums and products cut to 8 bits make neighbouring pixels differ, the same way on
            // every run. At x = 3, y = 2 this is 27 ^ 6 = 29.
            row[3 * x] = static_cast<std::uint8_t>((x * 7 + y * 3) ^ (x * y));
            row[3 * x + 1] = static_cast<std::uint8_t>(x * 5 + ((y * 11) & 0x3F));
            row[3 * x + 2] = static_cast<std::uint8_t>((y * 9) ^ (x & 0x1C));
        }
    }
    return bitmap;
}

Bytes encodeJpeg(const FastBitmap& bitmap, const JpegFileLayout& layout, int quality,
                 const JpegExtras& extras) {
    jpeg_compress_struct c{};
    Throwing errors{};
    c.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = jumpOut;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Set before the first codec call, since creation can fail too; the zeroed struct lets the
    // destroy call cope with that.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&c);
        std::free(buffer);
        ADD_FAILURE() << "libjpeg could not write the test picture";
        return {};
    }
    jpeg_create_compress(&c);
    // Starting from a null buffer, libjpeg allocates the memory itself and may move it as the
    // output grows. It belongs to this function, which frees it.
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = static_cast<JDIMENSION>(bitmap.width());
    c.image_height = static_cast<JDIMENSION>(bitmap.height());
    std::vector<std::uint8_t> cmykRow;
    if (extras.cmyk) {
        c.input_components = 4;
        c.in_color_space = JCS_CMYK;
        cmykRow.resize(4 * static_cast<std::size_t>(bitmap.width()));
    } else {
        c.input_components = 3;
        c.in_color_space = JCS_EXT_BGR;
    }
    // The defaults depend on the input colour space, so they come after it, and the settings below
    // override them.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    // A layout.h of 0 asks for a grayscale file. Otherwise only the first component gets the
    // factors and the others stay at 1 x 1, so 2 x 2 halves the chroma both ways. CMYK ignores
    // these factors.
    if (layout.h == 0 && !extras.cmyk) {
        jpeg_set_colorspace(&c, JCS_GRAYSCALE);
    } else if (!extras.cmyk) {
        c.comp_info[0].h_samp_factor = layout.h;
        c.comp_info[0].v_samp_factor = layout.v;
    }
    // These tables replace the ones made from the quality, so they must follow it. Scale 100 keeps
    // the value as given, and TRUE limits it to 255.
    if (extras.flatTable > 0) {
        unsigned int flat[DCTSIZE2];
        std::fill(std::begin(flat), std::end(flat), static_cast<unsigned int>(extras.flatTable));
        jpeg_add_quant_table(&c, 0, flat, 100, TRUE);
        jpeg_add_quant_table(&c, 1, flat, 100, TRUE);
    }
    if (layout.progressive) {
        // The scan script is built from the component count and colour space, so both must be
        // settled by now.
        jpeg_simple_progression(&c);
    }
    c.restart_in_rows = layout.restartRows;
    if (extras.dpi > 0) {
        c.density_unit = 1;
        c.X_density = c.Y_density = static_cast<UINT16>(extras.dpi);
    }
    jpeg_start_compress(&c, TRUE);
    // Extra markers are accepted only between the start of compression and the first row.
    if (!extras.app1.empty()) {
        jpeg_write_marker(&c, JPEG_APP0 + 1, extras.app1.data(),
                          static_cast<unsigned>(extras.app1.size()));
    }
    if (!extras.icc.empty()) {
        jpeg_write_icc_profile(&c, extras.icc.data(), static_cast<unsigned>(extras.icc.size()));
    }
    while (c.next_scanline < c.image_height) {
        const std::uint8_t* source = bitmap.row(static_cast<int>(c.next_scanline));
        JSAMPROW row = const_cast<JSAMPROW>(source);
        if (extras.cmyk) {
            for (int x = 0; x < bitmap.width(); ++x) {
                // The three colour bytes are copied unconverted into the first three CMYK
                // channels, and the fourth stays 0.
                for (int k = 0; k < 3; ++k) {
                    cmykRow[4 * static_cast<std::size_t>(x) + k] = source[3 * x + k];
                }
                cmykRow[4 * static_cast<std::size_t>(x) + 3] = 0;
            }
            row = cmykRow.data();
        }
        jpeg_write_scanlines(&c, &row, 1);
    }
    // This flushes the last data; "buffer" and "size" are final only afterwards.
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

FastBitmap decodeJpegWhole(const Bytes& file) {
    jpeg_decompress_struct d{};
    Throwing errors{};
    d.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = jumpOut;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&d);
        ADD_FAILURE() << "libjpeg could not read the picture";
        return {};
    }
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&d, TRUE);
    // Reading the header picks a default output space, so the override must stand between it and
    // the start. Grayscale is widened to three channels; libjpeg has no conversion from CMYK to
    // this space, so such a file ends in the error branch.
    d.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&d);
    FastBitmap bitmap(static_cast<int>(d.output_width), static_cast<int>(d.output_height));
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = bitmap.row(static_cast<int>(d.output_scanline));
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return bitmap;
}

JpegBlocks readJpegBlocks(const Bytes& file) {
    JpegBlocks result;
    jpeg_decompress_struct d{};
    Throwing errors{};
    d.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = jumpOut;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&d);
        ADD_FAILURE() << "libjpeg could not read the blocks";
        return {};
    }
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&d, TRUE);
    // The coefficients come as stored, still quantized and without an inverse transform, so files
    // can be compared free of rounding.
    jvirt_barray_ptr* arrays = jpeg_read_coefficients(&d);
    result.progressive = d.progressive_mode != 0;
    result.table0.assign(d.quant_tbl_ptrs[0]->quantval, d.quant_tbl_ptrs[0]->quantval + 64);
    // A lone component is coded one block at a time whatever its sampling factors say, so they
    // count as 1.
    const bool single = d.num_components == 1;
    for (int c = 0; c < d.num_components; ++c) {
        const jpeg_component_info& info = d.comp_info[c];
        JpegBlocks::Component component;
        component.h = single ? 1 : info.h_samp_factor;
        component.v = single ? 1 : info.v_samp_factor;
        const int maxH = single ? 1 : d.max_h_samp_factor;
        const int maxV = single ? 1 : d.max_v_samp_factor;
        // Rounds up to whole MCUs, padding blocks included. For a width of 100 and maxH 2 it is
        // 115 / 16 = 7, giving 14 blocks across for h = 2 and 7 for h = 1.
        const int mcusAcross = (static_cast<int>(d.image_width) + 8 * maxH - 1) / (8 * maxH);
        const int mcusDown = (static_cast<int>(d.image_height) + 8 * maxV - 1) / (8 * maxV);
        component.across = mcusAcross * component.h;
        component.down = mcusDown * component.v;
        for (int by = 0; by < component.down; ++by) {
            // The row is only valid until the next access, so its blocks are copied out. Block
            // (bx, by) ends up at index by * across + bx.
            JBLOCKARRAY row =
                d.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&d), arrays[c],
                                          static_cast<JDIMENSION>(by), 1, FALSE);
            for (int bx = 0; bx < component.across; ++bx) {
                std::array<JCOEF, DCTSIZE2> block{};
                std::memcpy(block.data(), row[0][bx], sizeof block);
                component.blocks.push_back(block);
            }
        }
        result.components.push_back(std::move(component));
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return result;
}

Bytes encodeJpegLike(const Bytes& like, const FastBitmap& bitmap) {
    jpeg_decompress_struct d{};
    jpeg_compress_struct c{};
    Throwing errors{};
    d.err = jpeg_std_error(&errors.pub);
    // Both objects share one error manager, so a failure in either lands in the same cleanup.
    c.err = &errors.pub;
    errors.pub.error_exit = jumpOut;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&d);
        jpeg_destroy_compress(&c);
        std::free(buffer);
        ADD_FAILURE() << "libjpeg could not encode the whole picture";
        return {};
    }
    jpeg_create_decompress(&d);
    jpeg_create_compress(&c);
    jpeg_mem_src(&d, like.data(), static_cast<unsigned long>(like.size()));
    jpeg_read_header(&d, TRUE);
    jpeg_mem_dest(&c, &buffer, &size);
    // Takes size, colour space, sampling and quantization tables from the header of "like", but
    // neither progressive mode nor restart intervals. The bitmap must be at least that size,
    // because the loop below follows the copied height.
    jpeg_copy_critical_parameters(&d, &c);
    // The copy also set the input format to the file's own colour space, so the bitmap's BGR
    // layout has to be stated after it.
    c.in_color_space = JCS_EXT_BGR;
    c.input_components = 3;
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(bitmap.row(static_cast<int>(c.next_scanline)));
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    jpeg_destroy_decompress(&d);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

} // namespace lumigraf::test
