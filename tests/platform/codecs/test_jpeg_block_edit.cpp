// Marking a JPEG block by block: the blocks under the drawing are those a whole
// encode with the file's tables gives, every other block is the file's own, and the
// pixels handed out are those a whole decode gives. Files are made here by libjpeg.
#include "platform/Error.h"
#include "platform/codecs/jpeg/JpegBlockEdit.h"

#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <string>
#include <vector>

using namespace lumigraf;
using lumigraf::jpeg::JpegBlockEdit;

namespace {

struct Throwing {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void jumpOut(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<Throwing*>(cinfo->err)->jump, 1);
}

struct Layout {
    const char* name;
    int width;
    int height;
    int h; // luma samples per chroma sample across; 0 for grey
    int v;
    bool progressive = false;
    int restartRows = 0;
};

// A picture with detail everywhere, so that re-encoding would change blocks.
FastBitmap pattern(int width, int height) {
    FastBitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.row(y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<std::uint8_t>((x * 7 + y * 3) ^ (x * y));
            row[3 * x + 1] = static_cast<std::uint8_t>(x * 5 + ((y * 11) & 0x3F));
            row[3 * x + 2] = static_cast<std::uint8_t>((y * 9) ^ (x & 0x1C));
        }
    }
    return bitmap;
}

struct Extras {
    Bytes app1; // written as an APP1 segment as it is
    Bytes icc;
    int dpi = 0;
    bool cmyk = false;
};

Bytes encode(const FastBitmap& bitmap, const Layout& layout, int quality,
             const Extras& extras = {}) {
    jpeg_compress_struct c{};
    Throwing errors{};
    c.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = jumpOut;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&c);
        std::free(buffer);
        ADD_FAILURE() << "libjpeg could not write the test picture";
        return {};
    }
    jpeg_create_compress(&c);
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
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    if (layout.h == 0 && !extras.cmyk) {
        jpeg_set_colorspace(&c, JCS_GRAYSCALE);
    } else if (!extras.cmyk) {
        c.comp_info[0].h_samp_factor = layout.h;
        c.comp_info[0].v_samp_factor = layout.v;
    }
    if (layout.progressive) {
        jpeg_simple_progression(&c);
    }
    c.restart_in_rows = layout.restartRows;
    if (extras.dpi > 0) {
        c.density_unit = 1;
        c.X_density = c.Y_density = static_cast<UINT16>(extras.dpi);
    }
    jpeg_start_compress(&c, TRUE);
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
                for (int k = 0; k < 3; ++k) {
                    cmykRow[4 * static_cast<std::size_t>(x) + k] = source[3 * x + k];
                }
                cmykRow[4 * static_cast<std::size_t>(x) + 3] = 0;
            }
            row = cmykRow.data();
        }
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

FastBitmap decodeWhole(const Bytes& file) {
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

// Every block of every component, and the tables, as the file stores them.
struct Blocks {
    struct Component {
        int h = 1;
        int v = 1;
        int across = 0; // blocks, whole MCUs
        int down = 0;
        std::vector<std::array<JCOEF, DCTSIZE2>> blocks;
        const std::array<JCOEF, DCTSIZE2>& at(int bx, int by) const {
            return blocks[static_cast<std::size_t>(by) * across + bx];
        }
    };
    std::vector<Component> components;
    std::vector<UINT16> table0;
    bool progressive = false;
};

Blocks readBlocks(const Bytes& file) {
    Blocks result;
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
    jvirt_barray_ptr* arrays = jpeg_read_coefficients(&d);
    result.progressive = d.progressive_mode != 0;
    result.table0.assign(d.quant_tbl_ptrs[0]->quantval, d.quant_tbl_ptrs[0]->quantval + 64);
    const bool single = d.num_components == 1;
    for (int c = 0; c < d.num_components; ++c) {
        const jpeg_component_info& info = d.comp_info[c];
        Blocks::Component component;
        component.h = single ? 1 : info.h_samp_factor;
        component.v = single ? 1 : info.v_samp_factor;
        const int maxH = single ? 1 : d.max_h_samp_factor;
        const int maxV = single ? 1 : d.max_v_samp_factor;
        const int mcusAcross = (static_cast<int>(d.image_width) + 8 * maxH - 1) / (8 * maxH);
        const int mcusDown = (static_cast<int>(d.image_height) + 8 * maxV - 1) / (8 * maxV);
        component.across = mcusAcross * component.h;
        component.down = mcusDown * component.v;
        for (int by = 0; by < component.down; ++by) {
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

// The whole picture encoded with the tables and layout of `like`.
Bytes encodeLike(const Bytes& like, const FastBitmap& bitmap) {
    jpeg_decompress_struct d{};
    jpeg_compress_struct c{};
    Throwing errors{};
    d.err = jpeg_std_error(&errors.pub);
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
    jpeg_copy_critical_parameters(&d, &c);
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

void drawInto(FastBitmap& bitmap, PixelRect area) {
    area = area.clippedTo(bitmap.width(), bitmap.height());
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            std::uint8_t* p = bitmap.row(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(255 - p[0]);
            p[2] = static_cast<std::uint8_t>(x * 4);
        }
    }
}

bool sameBlock(const std::array<JCOEF, DCTSIZE2>& a, const std::array<JCOEF, DCTSIZE2>& b) {
    return a == b;
}

} // namespace

// Each layout with drawing in its middle and over its right and bottom edges, in
// pictures whose sizes are no whole number of MCUs.
TEST(JpegBlockEdit, OnlyTheBlocksUnderTheDrawingChangeAndTheyAreAWholeEncodes) {
    const Layout layouts[] = {
        {"4:2:0", 101, 75, 2, 2},
        {"4:2:2", 99, 70, 2, 1},
        {"4:4:4", 61, 43, 1, 1},
        {"4:4:0", 64, 57, 1, 2},
        {"4:1:1", 133, 40, 4, 1},
        {"grey", 77, 51, 0, 0},
        {"progressive 4:2:0", 101, 75, 2, 2, true},
        {"restart markers 4:2:2", 99, 70, 2, 1, false, 1},
    };
    for (const Layout& layout : layouts) {
        const Bytes source = encode(pattern(layout.width, layout.height), layout, 80);
        const FastBitmap whole = decodeWhole(source);
        const PixelRect areas[] = {
            {layout.width / 3, layout.height / 3 + 1, 11, 9},
            {layout.width - 5, layout.height - 3, 40, 40},
        };
        for (const PixelRect& area : areas) {
            SCOPED_TRACE(std::string(layout.name) + " area at " + std::to_string(area.x) + "," +
                         std::to_string(area.y));
            const std::unique_ptr<JpegBlockEdit> edit = JpegBlockEdit::open(source);
            ASSERT_TRUE(edit);
            FastBitmap canvas(layout.width, layout.height);
            edit->decode(canvas, area);
            EXPECT_GT(edit->decodedShare(), 0.0);
            EXPECT_LT(edit->decodedShare(), 0.5);

            // The MCUs handed out hold exactly what the whole decode gives.
            const int mw = edit->mcuWidth();
            const int mh = edit->mcuHeight();
            const PixelRect clipped = area.clippedTo(layout.width, layout.height);
            const PixelRect mcus =
                PixelRect{clipped.x / mw * mw, clipped.y / mh * mh,
                          (clipped.x + clipped.width + mw - 1) / mw * mw - clipped.x / mw * mw,
                          (clipped.y + clipped.height + mh - 1) / mh * mh - clipped.y / mh * mh}
                    .clippedTo(layout.width, layout.height);
            int differing = 0;
            for (int y = mcus.y; y < mcus.y + mcus.height; ++y) {
                differing += std::memcmp(canvas.row(y) + 3 * mcus.x, whole.row(y) + 3 * mcus.x,
                                         3 * static_cast<std::size_t>(mcus.width)) != 0;
            }
            EXPECT_EQ(differing, 0) << "rows of decoded MCUs unlike the whole decode";

            drawInto(canvas, area);
            edit->encodeDecoded(canvas);
            Bytes written;
            edit->write(written, {}, {}, 0, 0);

            FastBitmap drawn = whole;
            drawInto(drawn, area);
            const Blocks expectedInside = readBlocks(encodeLike(source, drawn));
            const Blocks before = readBlocks(source);
            const Blocks after = readBlocks(written);
            ASSERT_EQ(after.components.size(), before.components.size());
            EXPECT_FALSE(after.progressive);
            EXPECT_EQ(after.table0, before.table0);
            int changedOutside = 0;
            int unlikeWholeEncode = 0;
            int inside = 0;
            for (std::size_t c = 0; c < after.components.size(); ++c) {
                const Blocks::Component& out = after.components[c];
                ASSERT_EQ(out.blocks.size(), before.components[c].blocks.size());
                for (int by = 0; by < out.down; ++by) {
                    for (int bx = 0; bx < out.across; ++bx) {
                        const int px = bx / out.h * mw;
                        const int py = by / out.v * mh;
                        const bool touched = px < mcus.x + mcus.width && px + mw > mcus.x &&
                                             py < mcus.y + mcus.height && py + mh > mcus.y;
                        if (touched) {
                            ++inside;
                            unlikeWholeEncode +=
                                !sameBlock(out.at(bx, by), expectedInside.components[c].at(bx, by));
                        } else {
                            changedOutside +=
                                !sameBlock(out.at(bx, by), before.components[c].at(bx, by));
                        }
                    }
                }
            }
            EXPECT_GT(inside, 0);
            EXPECT_EQ(changedOutside, 0);
            EXPECT_EQ(unlikeWholeEncode, 0);
        }
    }
}

TEST(JpegBlockEdit, DrawingTwiceOverTheSameBlocksKeepsTheFirstDrawing) {
    const Layout layout{"4:2:0", 64, 48, 2, 2};
    const Bytes source = encode(pattern(64, 48), layout, 90);
    const std::unique_ptr<JpegBlockEdit> edit = JpegBlockEdit::open(source);
    ASSERT_TRUE(edit);
    FastBitmap canvas(64, 48);
    edit->decode(canvas, {4, 4, 20, 20});
    drawInto(canvas, {4, 4, 20, 20});
    const FastBitmap afterFirst = canvas;
    // A second layer asks for an overlapping area: only the new MCUs are decoded.
    edit->decode(canvas, {10, 10, 30, 30});
    for (int y = 0; y < 32; ++y) {
        EXPECT_EQ(std::memcmp(canvas.row(y), afterFirst.row(y), 3 * 32), 0) << "row " << y;
    }
}

TEST(JpegBlockEdit, CarriesTheMarkersAndWritesTheOnesItIsGiven) {
    Extras extras;
    const char exif[] = "Exif\0\0II*\0\x08\0\0\0\0\0";
    extras.app1.assign(exif, exif + sizeof exif - 1);
    extras.icc.assign(3000, 0x5A);
    extras.dpi = 300;
    const Layout layout{"4:4:4", 32, 24, 1, 1};
    const Bytes source = encode(pattern(32, 24), layout, 75, extras);
    const std::unique_ptr<JpegBlockEdit> edit = JpegBlockEdit::open(source);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->exif(), Bytes(extras.app1.begin() + 6, extras.app1.end()));
    EXPECT_EQ(edit->icc(), extras.icc);
    EXPECT_DOUBLE_EQ(edit->xResolution(), 300);
    EXPECT_FALSE(edit->grey());

    Bytes written;
    edit->write(written, jpeg::exifSegment(edit->exif()), edit->icc(), 72, 72);
    const std::unique_ptr<JpegBlockEdit> again = JpegBlockEdit::open(written);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->exif(), edit->exif());
    EXPECT_EQ(again->icc(), extras.icc);
    EXPECT_DOUBLE_EQ(again->xResolution(), 72);
    // Nothing drawn: the file's blocks unchanged.
    EXPECT_EQ(readBlocks(written).components[0].blocks.size(),
              readBlocks(source).components[0].blocks.size());
    const Blocks a = readBlocks(written);
    const Blocks b = readBlocks(source);
    for (std::size_t c = 0; c < a.components.size(); ++c) {
        EXPECT_EQ(a.components[c].blocks, b.components[c].blocks);
    }
}

TEST(JpegBlockEdit, BlockMeansAreThePictureAtAnEighth) {
    FastBitmap flat(48, 32);
    flat.fill(40, 120, 200); // blue, green, red
    const Bytes source = encode(flat, {"4:2:0", 48, 32, 2, 2}, 95);
    const std::unique_ptr<JpegBlockEdit> edit = JpegBlockEdit::open(source);
    ASSERT_TRUE(edit);
    const FastBitmap means = edit->blockMeans();
    ASSERT_EQ(means.width(), 6);
    ASSERT_EQ(means.height(), 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            const std::uint8_t* p = means.row(y) + 3 * x;
            EXPECT_NEAR(p[0], 40, 3);
            EXPECT_NEAR(p[1], 120, 3);
            EXPECT_NEAR(p[2], 200, 3);
        }
    }
}

TEST(JpegBlockEdit, FilesItCannotEditAreRefused) {
    const Bytes good = encode(pattern(40, 30), {"4:2:0", 40, 30, 2, 2}, 80);
    // Truncated, damaged and no JPEG at all: errors.
    EXPECT_THROW(JpegBlockEdit::open(ByteView(good.data(), good.size() / 2)), Error);
    EXPECT_THROW(JpegBlockEdit::open(ByteView(good.data(), 40)), Error);
    const Bytes text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
    EXPECT_THROW(JpegBlockEdit::open(text), Error);
    // CMYK: not edited, no error.
    Extras cmyk;
    cmyk.cmyk = true;
    const Bytes inks = encode(pattern(40, 30), {"CMYK", 40, 30, 1, 1}, 80, cmyk);
    EXPECT_EQ(JpegBlockEdit::open(inks), nullptr);
}
