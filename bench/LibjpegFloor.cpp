/*
 * Decodes a JPEG held in memory to packed RGB and encodes such an image back, calling libjpeg
 * directly, one scanline at a time. Both decodeWithLibjpeg overloads run the same decode(): the
 * first passes an empty image and so pays for an allocation, the second can reuse a buffer. Each
 * call sets up and destroys its own libjpeg object, so nothing carries over.
 */
#include "LibjpegFloor.h"

#include <cstdio>
#include <jpeglib.h>

namespace lumigraf::bench {

namespace {

// A fresh buffer is made when image has none.
void decode(std::span<const std::uint8_t> jpeg, RgbImage& image) {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    // jpeg_read_header picks a default colour space and jpeg_start_decompress fixes the output
    // format, so this has to stand between them; the 3 bytes a pixel below rely on it.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    image.width = static_cast<int>(cinfo.output_width);
    image.height = static_cast<int>(cinfo.output_height);
    const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
    if (!image.pixels) {
        image.pixels = std::make_unique_for_overwrite<std::uint8_t[]>(stride * image.height);
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.pixels.get() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

} // namespace

RgbImage decodeWithLibjpeg(std::span<const std::uint8_t> jpeg) {
    RgbImage image;
    decode(jpeg, image);
    return image;
}

void decodeWithLibjpeg(std::span<const std::uint8_t> jpeg, RgbImage& image) {
    decode(jpeg, image);
}

EncodedJpeg encodeWithLibjpeg(const RgbImage& image, int quality) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Needs in_color_space set beforehand, and resets the quantisation tables, so the quality
    // comes after it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = image.pixels.get() + stride * cinfo.next_scanline;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    EncodedJpeg out;
    // libjpeg allocates this buffer with malloc and may replace it as it grows, so pointer and
    // size are final only after jpeg_finish_compress.
    out.data.reset(buffer);
    out.size = size;
    return out;
}

} // namespace lumigraf::bench
