/*
 * Reads the quantised DCT blocks of a JPEG into libjpeg's coefficient arrays and changes them in
 * place, with pixels passing through small temporary JPEGs. Opening fills the arrays and clears a
 * flag per MCU; decoding copies blocks out into a box-sized JPEG, decodes that onto the caller's
 * canvas and sets the flags; encoding turns the flagged MCUs of the canvas back into blocks;
 * writing entropy-codes the arrays into a new file. So decode must come before drawing,
 * encodeDecoded after it, and write last. Steps report libjpeg errors by a jump, which is turned
 * into an Error.
 */
#include "JpegBlockEdit.h"

#include "../../Error.h"
#include "../../Limits.h"
#include "JpegSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

namespace lumigraf::jpeg {

namespace {

// A JFIF density is a 16-bit field, so the rounded value is held within 1 to 65535: 71.6 gives 72,
// and 0.3 rounds to 0 but gives 1.
UINT16 densityOf(double dpi) {
    return static_cast<UINT16>(std::clamp(std::lround(dpi), 1L, 65535L));
}

// A rectangle of MCUs: columns [x0, x1), rows [y0, y1).
struct McuBox {
    // The ends are exclusive, so the width is a plain difference and a box whose x1 is not above
    // x0 holds nothing; decode relies on that to tell that it found no work.
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

// The libjpeg objects one step makes for itself, with their own error handling,
// destroyed however the step ends. Each step sets its own jump point after every
// object with a destructor is made, so a libjpeg error skips none of them.
struct StepObjects {
    ErrorManager errors{};
    jpeg_compress_struct compress{};
    jpeg_decompress_struct decompress{};
    // Set once the matching create call has returned, so the destructor destroys just the objects
    // this step made; most steps make one of the two.
    bool compressMade = false;
    bool decompressMade = false;
    StepObjects() {
        // Both objects report to the one manager, so a single setjmp on errors.jump covers
        // whichever of them fails.
        compress.err = useErrorManager(errors);
        decompress.err = &errors.pub;
    }
    // The err pointers lead into this very object; a copy would still point at the errors of the
    // original.
    StepObjects(const StepObjects&) = delete;
    StepObjects& operator=(const StepObjects&) = delete;
    ~StepObjects() {
        if (compressMade) {
            jpeg_destroy_compress(&compress);
        }
        if (decompressMade) {
            jpeg_destroy_decompress(&decompress);
        }
    }
};

// Points the file's own object at a step's error handling for the step's length:
// its arrays are read and written inside steps.
class BorrowedErrors {
public:
    // Declare it after the StepObjects it borrows from: it is then destroyed first, and the file's
    // object gets its own manager back before the step's goes away.
    BorrowedErrors(jpeg_decompress_struct& object, ErrorManager& errors)
        : m_object(object), m_saved(object.err) {
        m_object.err = &errors.pub;
    }
    ~BorrowedErrors() { m_object.err = m_saved; }
    BorrowedErrors(const BorrowedErrors&) = delete;
    BorrowedErrors& operator=(const BorrowedErrors&) = delete;

private:
    jpeg_decompress_struct& m_object;
    jpeg_error_mgr* m_saved;
};

std::string messageOf(const char* what, const ErrorManager& errors) {
    return std::string(what) + ": " + errors.message;
}

} // namespace

// Everything kept between calls. The coefficient arrays behind blocks come from source's memory
// pool, so they live exactly as long as source does and are not freed on their own.
struct JpegBlockEdit::State {
    jpeg_decompress_struct source{};
    ErrorManager errors{}; // the file's object's, while it is read
    jpeg_progress_mgr progress{};
    bool created = false;
    jvirt_barray_ptr* blocks = nullptr;
    Bytes exif;
    Bytes icc;
    double xDpi = 0;
    double yDpi = 0;
    int mcuWidth = 8;
    int mcuHeight = 8;
    int mcusAcross = 0;
    int mcusDown = 0;
    // The flag of the MCU at column mx, row my is at my * mcusAcross + mx. A set flag means the
    // canvas holds that MCU's pixels, perhaps drawn on, so decoding must not overwrite it.
    std::vector<std::uint8_t> decoded; // one per MCU, row by row
    // Equals the number of set flags; decodeBox raises it together with each flag.
    std::size_t decodedCount = 0;
    // The source manager of source points into these bytes, so they are kept beside it.
    Bytes colourFile; // the file read, when it was made from a grey one

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
        if (created) {
            jpeg_destroy_decompress(&source);
        }
    }

    int width() const { return static_cast<int>(source.image_width); }
    int height() const { return static_cast<int>(source.image_height); }

    // The pixels of a box of MCUs, clipped to the picture.
    PixelRect pixels(const McuBox& box) const {
        // MCUs at the right and bottom edges can reach past the picture. With a width of 100 and
        // MCUs of 16, column 6 starts at 96 and would end at 112; clipping leaves 4 pixels.
        return PixelRect{box.x0 * mcuWidth, box.y0 * mcuHeight, box.width() * mcuWidth,
                         box.height() * mcuHeight}
            .clippedTo(width(), height());
    }

    // Makes the step's compressor one with the file's components, sampling and
    // quantisation tables, writing into destination.
    void startLike(StepObjects& step, VectorDestination& destination) {
        // Copying the parameters also loads libjpeg's defaults, so settings of our own have to
        // follow it. With optimize_coding off, the blocks are coded with fixed Huffman tables,
        // without a first pass to gather statistics. The copy raises a libjpeg error when a
        // component's table no longer matches the one in its slot, which is what writableAgain
        // tests for.
        jpeg_create_compress(&step.compress);
        step.compressMade = true;
        step.compress.dest = &destination.pub;
        jpeg_copy_critical_parameters(&source, &step.compress);
        step.compress.optimize_coding = FALSE;
    }

    // The same for a picture of just box's pixels.
    void startBox(StepObjects& step, VectorDestination& destination, const McuBox& box) {
        startLike(step, destination);
        const PixelRect area = pixels(box);
        // Replaces the whole picture's size, which startLike has just copied. The clipped size is
        // used, so a box at the picture's edge ends in the same partial MCU as the file.
        step.compress.image_width = static_cast<JDIMENSION>(area.width);
        step.compress.image_height = static_cast<JDIMENSION>(area.height);
    }

    // Whether every entry of the tables the blocks were quantised with can divide:
    // a decoder takes a zero, an encoder would divide by it.
    bool tablesDivide() const {
        for (int c = 0; c < source.num_components; ++c) {
            const JQUANT_TBL* table = source.comp_info[c].quant_table;
            if (!table || std::find(std::begin(table->quantval), std::end(table->quantval), 0) !=
                              std::end(table->quantval)) {
                return false;
            }
        }
        return true;
    }

    // Whether libjpeg can write the blocks with the file's tables: not when a scan
    // was coded with a table the file later replaced.
    bool writableAgain() {
        // A trial run: startLike is called for its error alone, and the compressor is destroyed
        // without having been started.
        StepObjects step;
        Bytes unused;
        VectorDestination destination(unused);
        BorrowedErrors borrowed(source, step.errors);
        if (setjmp(step.errors.jump)) {
            return false;
        }
        startLike(step, destination);
        return true;
    }

    // The colour file a whole encode of the grey picture would be, but for the
    // luminance table: the file's own luminance blocks and table, neutral chroma at
    // 4:2:0 with libjpeg's chrominance table for quality. It decodes to the very
    // pixels of the grey file, red, green and blue alike.
    Bytes colourFromGrey(int quality) {
        // Called after tablesDivide has passed, so the grey component has a table to copy. The
        // result has no EXIF, ICC profile or resolution of the source; open carries those over
        // itself.
        Bytes out;
        StepObjects step;
        VectorDestination destination(out);
        jvirt_barray_ptr arrays[3] = {};
        BorrowedErrors borrowed(source, step.errors);
        if (setjmp(step.errors.jump)) {
            throw Error(messageOf("cannot make the grey JPEG a colour one", step.errors));
        }
        jpeg_compress_struct& c = step.compress;
        jpeg_create_compress(&c);
        step.compressMade = true;
        c.dest = &destination.pub;
        c.image_width = source.image_width;
        c.image_height = source.image_height;
        c.input_components = 3;
        c.in_color_space = JCS_RGB;
        jpeg_set_defaults(&c); // YCbCr at 4:2:0
        jpeg_set_quality(&c, quality, TRUE);
        c.optimize_coding = FALSE;
        // Must follow jpeg_set_quality, which fills both tables. Putting the file's table back in
        // slot 0 lets the luminance blocks keep their meaning without being quantised again, while
        // slot 1 keeps the chrominance table for the quality.
        std::memcpy(c.quant_tbl_ptrs[0]->quantval, source.comp_info[0].quant_table->quantval,
                    sizeof c.quant_tbl_ptrs[0]->quantval);
        // Counts MCUs of 16 x 16 pixels, rounded up. A picture 17 pixels wide has 2, so the
        // luminance array is 4 blocks wide and each chroma array 2.
        const int across = static_cast<int>((source.image_width + 15) / 16);
        const int down = static_cast<int>((source.image_height + 15) / 16);
        const auto common = reinterpret_cast<j_common_ptr>(&c);
        for (int k = 0; k < 3; ++k) {
            const int factor = k == 0 ? 2 : 1;
            // The arrays are asked for zeroed, and that alone makes the chroma: a block of zero
            // coefficients is flat at 128, which is neutral. Luminance blocks beyond the 3 that a
            // 17-pixel row really has stay zero too.
            arrays[k] = c.mem->request_virt_barray(
                common, JPOOL_IMAGE, TRUE, static_cast<JDIMENSION>(across * factor),
                static_cast<JDIMENSION>(down * factor), static_cast<JDIMENSION>(factor));
        }
        // This call makes the requested arrays accessible but does not read their blocks yet;
        // jpeg_finish_compress does. The blocks therefore have to be filled in between the two.
        jpeg_write_coefficients(&c, arrays);
        const jpeg_component_info& grey = source.comp_info[0];
        const auto self = reinterpret_cast<j_common_ptr>(&source);
        for (JDIMENSION r = 0; r < grey.height_in_blocks; ++r) {
            JBLOCKARRAY from = source.mem->access_virt_barray(self, blocks[0], r, 1, FALSE);
            JBLOCKARRAY to = c.mem->access_virt_barray(common, arrays[0], r, 1, TRUE);
            std::memcpy(to[0], from[0], sizeof(JBLOCK) * grey.width_in_blocks);
        }
        jpeg_finish_compress(&c);
        return out;
    }

    // Copies the blocks of box between the file's arrays and arrays holding just the
    // box (owned by `other`): out of the file, or back into it.
    void copyBlocks(const McuBox& box, jvirt_barray_ptr* arrays, j_common_ptr other,
                    bool intoFile) {
        // Coefficients are moved as they are, so both sides must use the same quantisation tables
        // and sampling factors. The caller must have lent source the step's error handling, since
        // access to its arrays can fail.
        const auto self = reinterpret_cast<j_common_ptr>(&source);
        for (int c = 0; c < source.num_components; ++c) {
            const jpeg_component_info& info = source.comp_info[c];
            // An MCU holds as many blocks of a component as its sampling factors say. For columns
            // [2, 5) at 4:2:0, luminance starts at block 4 and takes 6, chroma starts at 2 and
            // takes 3. Padding blocks of a partial last MCU are included; libjpeg rounds its
            // coefficient arrays up to whole MCUs.
            const int across = box.width() * info.h_samp_factor;
            const int first = box.x0 * info.h_samp_factor;
            const int rows = box.height() * info.v_samp_factor;
            for (int r = 0; r < rows; ++r) {
                const auto fileRow = static_cast<JDIMENSION>(box.y0 * info.v_samp_factor + r);
                JBLOCKARRAY file = source.mem->access_virt_barray(self, blocks[c], fileRow, 1,
                                                                  intoFile ? TRUE : FALSE);
                // Rows are visited from 0 upwards because libjpeg refuses a write that skips rows
                // of an array not yet written. The writable flag goes to the side being filled, so
                // that libjpeg keeps the change if it swaps the array out.
                JBLOCKARRAY part = other->mem->access_virt_barray(
                    other, arrays[c], static_cast<JDIMENSION>(r), 1, intoFile ? FALSE : TRUE);
                if (intoFile) {
                    std::memcpy(file[0] + first, part[0],
                                sizeof(JBLOCK) * static_cast<std::size_t>(across));
                } else {
                    std::memcpy(part[0], file[0] + first,
                                sizeof(JBLOCK) * static_cast<std::size_t>(across));
                }
            }
        }
    }

    // A small JPEG holding the blocks of box as they are, for libjpeg to decode.
    void writeBoxJpeg(const McuBox& box, Bytes& out) {
        StepObjects step;
        VectorDestination destination(out);
        // Made before setjmp, like the other objects here with a destructor, so a jump back does
        // not pass over its release.
        std::vector<jvirt_barray_ptr> arrays(static_cast<std::size_t>(source.num_components));
        BorrowedErrors borrowed(source, step.errors);
        if (setjmp(step.errors.jump)) {
            throw Error(messageOf("cannot copy blocks of the JPEG", step.errors));
        }
        startBox(step, destination, box);
        const auto common = reinterpret_cast<j_common_ptr>(&step.compress);
        for (int c = 0; c < source.num_components; ++c) {
            const jpeg_component_info& info = source.comp_info[c];
            // The last argument is the number of rows accessed at once: the compressor reads a
            // full MCU row, which is v_samp_factor block rows. The arrays need no zeroing, as
            // copyBlocks writes all of their rows.
            arrays[static_cast<std::size_t>(c)] = step.compress.mem->request_virt_barray(
                common, JPOOL_IMAGE, FALSE,
                static_cast<JDIMENSION>(box.width() * info.h_samp_factor),
                static_cast<JDIMENSION>(box.height() * info.v_samp_factor),
                static_cast<JDIMENSION>(info.v_samp_factor));
        }
        // The order matters: the arrays can be accessed after this call, and their blocks are read
        // in jpeg_finish_compress.
        jpeg_write_coefficients(&step.compress, arrays.data());
        copyBlocks(box, arrays.data(), common, false);
        jpeg_finish_compress(&step.compress);
    }

    // Decodes a small JPEG into bitmap (its size) as the whole picture is decoded.
    static void decodeInto(ByteView data, FastBitmap& bitmap) {
        // The bitmap must already have the small JPEG's size, since rows are written straight into
        // it. The file's own object takes no part, so no errors are borrowed.
        StepObjects step;
        if (setjmp(step.errors.jump)) {
            throw Error(messageOf("cannot decode part of the JPEG", step.errors));
        }
        jpeg_create_decompress(&step.decompress);
        step.decompressMade = true;
        jpeg_mem_src(&step.decompress, data.data(), static_cast<unsigned long>(data.size()));
        jpeg_read_header(&step.decompress, TRUE);
        // Set after the header is read, which would put its default back. A grey JPEG is also
        // expanded to three equal bytes per pixel.
        step.decompress.out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress(&step.decompress);
        while (step.decompress.output_scanline < step.decompress.output_height) {
            JSAMPROW row = bitmap.row(static_cast<int>(step.decompress.output_scanline));
            jpeg_read_scanlines(&step.decompress, &row, 1);
        }
        jpeg_finish_decompress(&step.decompress);
    }

    // Goes from blocks to a small JPEG to a bitmap, then copies the wanted MCUs to the canvas. The
    // needed box is a bounding rectangle, so it may contain MCUs decoded earlier.
    void decodeBox(FastBitmap& canvas, const McuBox& needed) {
        // One more MCU all round: upsampled chroma at an edge of the needed MCUs
        // then comes from the same neighbours as in the whole picture.
        const McuBox box{std::max(needed.x0 - 1, 0), std::max(needed.y0 - 1, 0),
                         std::min(needed.x1 + 1, mcusAcross), std::min(needed.y1 + 1, mcusDown)};
        Bytes small;
        writeBoxJpeg(box, small);
        const PixelRect area = pixels(box);
        FastBitmap pixelsOfBox(area.width, area.height, FastBitmap::Uninitialized{});
        decodeInto(small, pixelsOfBox);
        // The surrounding margin is neither copied nor flagged, because its outer pixels lacked
        // their neighbours. For needed columns [3, 5) with MCUs of 16, the box is [2, 6) and
        // area.x is 32; MCU 3 lies at 48 on the canvas and at 48 - 32 = 16 in the small bitmap.
        for (int my = needed.y0; my < needed.y1; ++my) {
            for (int mx = needed.x0; mx < needed.x1; ++mx) {
                std::uint8_t& done = decoded[static_cast<std::size_t>(my) * mcusAcross + mx];
                if (done) {
                    continue; // drawn on already
                }
                const PixelRect mcu = pixels({mx, my, mx + 1, my + 1});
                for (int y = mcu.y; y < mcu.y + mcu.height; ++y) {
                    std::memcpy(canvas.row(y) + 3 * mcu.x,
                                pixelsOfBox.row(y - area.y) + 3 * (mcu.x - area.x),
                                3 * static_cast<std::size_t>(mcu.width));
                }
                done = 1;
                ++decodedCount;
            }
        }
    }

    // Encodes the pixels of box from canvas with the file's tables.
    void encodePixels(const FastBitmap& canvas, const McuBox& box, Bytes& out) {
        // All the pixels of box must be valid on the canvas, so it is called with boxes of decoded
        // MCUs alone. The quantiser divides by the file's table entries, which open has checked
        // for zeros.
        StepObjects step;
        VectorDestination destination(out);
        const PixelRect area = pixels(box);
        BorrowedErrors borrowed(source, step.errors);
        if (setjmp(step.errors.jump)) {
            throw Error(messageOf("cannot encode the marked part of the JPEG", step.errors));
        }
        startBox(step, destination, box);
        // These describe the input rows and replace what startBox copied from the file. The colour
        // space written stays the file's, so libjpeg converts from BGR to YCbCr or grey.
        step.compress.in_color_space = JCS_EXT_BGR;
        step.compress.input_components = 3;
        jpeg_start_compress(&step.compress, TRUE);
        while (step.compress.next_scanline < step.compress.image_height) {
            const int y = area.y + static_cast<int>(step.compress.next_scanline);
            // libjpeg's row type is not const, but the compressor just reads the samples.
            auto row = const_cast<JSAMPROW>(canvas.row(y) + 3 * area.x);
            jpeg_write_scanlines(&step.compress, &row, 1);
        }
        jpeg_finish_compress(&step.compress);
    }

    // Puts the blocks of a small JPEG of box's pixels in place of the file's.
    void takeBlocks(ByteView data, const McuBox& box) {
        // The small file was quantised with the file's own tables, so its coefficients fit in
        // place of the old ones without rescaling. Its arrays belong to step.decompress and have
        // to be copied before the step ends.
        StepObjects step;
        BorrowedErrors borrowed(source, step.errors);
        if (setjmp(step.errors.jump)) {
            throw Error(messageOf("cannot encode the marked part of the JPEG", step.errors));
        }
        jpeg_create_decompress(&step.decompress);
        step.decompressMade = true;
        jpeg_mem_src(&step.decompress, data.data(), static_cast<unsigned long>(data.size()));
        jpeg_read_header(&step.decompress, TRUE);
        jvirt_barray_ptr* arrays = jpeg_read_coefficients(&step.decompress);
        copyBlocks(box, arrays, reinterpret_cast<j_common_ptr>(&step.decompress), true);
    }
};

JpegBlockEdit::JpegBlockEdit(std::unique_ptr<State> state) : m(std::move(state)) {}
// Defined here because deleting the State needs its complete type, which the header does not have.
JpegBlockEdit::~JpegBlockEdit() = default;

// The order is fixed by libjpeg: error handling before the object is made, markers to keep before
// the header is read, and the size checked before memory is taken for the coefficients. A null
// result leaves the picture to another path; an Error means the data could not be read.
std::unique_ptr<JpegBlockEdit> JpegBlockEdit::open(ByteView data, int colourQuality) {
    auto state = std::make_unique<State>();
    State& s = *state;
    s.source.err = useErrorManager(s.errors);
    s.progress.progress_monitor = limitScans;
    if (setjmp(s.errors.jump)) {
        if (s.errors.truncated) {
            throw Error("truncated JPEG data");
        }
        throw Error(std::string("invalid JPEG data: ") + s.errors.message);
    }
    jpeg_create_decompress(&s.source);
    s.created = true;
    // Assigned after creation, because jpeg_create_decompress clears the object apart from its
    // error manager and client data. libjpeg then calls limitScans while it reads.
    s.source.progress = &s.progress;
    jpeg_mem_src(&s.source, data.data(), static_cast<unsigned long>(data.size()));
    keepMetadataSegments(s.source);
    jpeg_read_header(&s.source, TRUE);
    checkDimensions(s.source.image_width, s.source.image_height);
    const bool colour = s.source.jpeg_color_space == JCS_YCbCr && s.source.num_components == 3;
    const bool grey = s.source.jpeg_color_space == JCS_GRAYSCALE && s.source.num_components == 1;
    if (!colour && !grey) {
        return nullptr;
    }
    Picture metadata;
    keptMetadata(s.source, metadata);
    s.exif = std::move(metadata.exif);
    s.icc = std::move(metadata.icc);
    s.xDpi = metadata.xResolution;
    s.yDpi = metadata.yResolution;
    s.blocks = jpeg_read_coefficients(&s.source);
    // Damaged data is left to the whole decode, which reports it.
    if (s.errors.pub.num_warnings > 0 || !s.writableAgain() || !s.tablesDivide()) {
        return nullptr;
    }
    if (grey && colourQuality > 0) {
        Bytes colourFile = s.colourFromGrey(colourQuality);
        // Goes one level deep at most: the file made has three components, and a quality of 0
        // turns the conversion off.
        std::unique_ptr<JpegBlockEdit> edit = open(colourFile, 0);
        if (!edit) {
            return nullptr;
        }
        edit->m->colourFile = std::move(colourFile); // moving keeps the data where it is
        // The colour file was made without metadata, so what the grey original carried is handed
        // over here.
        edit->m->exif = std::move(s.exif);
        edit->m->icc = std::move(s.icc);
        edit->m->xDpi = s.xDpi;
        edit->m->yDpi = s.yDpi;
        return edit;
    }
    // In a file of one component each block is an MCU of its own.
    const int maxH = grey ? 1 : s.source.max_h_samp_factor;
    const int maxV = grey ? 1 : s.source.max_v_samp_factor;
    // A lone component is not interleaved, whatever factors it declares. If 2 x 2 were left in
    // place, copyBlocks would take four blocks for each MCU of 8 x 8 pixels. Changing the factors
    // here is possible because the arrays have been allocated and filled by now.
    if (grey) {
        s.source.comp_info[0].h_samp_factor = 1;
        s.source.comp_info[0].v_samp_factor = 1;
    }
    s.mcuWidth = 8 * maxH;
    s.mcuHeight = 8 * maxV;
    // Rounded up so that a partial last MCU counts: 100 pixels with MCUs of 16 give (100 + 15) /
    // 16 = 7.
    s.mcusAcross = (s.width() + s.mcuWidth - 1) / s.mcuWidth;
    s.mcusDown = (s.height() + s.mcuHeight - 1) / s.mcuHeight;
    s.decoded.assign(static_cast<std::size_t>(s.mcusAcross) * s.mcusDown, 0);
    return std::unique_ptr<JpegBlockEdit>(new JpegBlockEdit(std::move(state)));
}

int JpegBlockEdit::width() const {
    return m->width();
}
int JpegBlockEdit::height() const {
    return m->height();
}
// Tells about the blocks held, so a grey file opened with a colourQuality answers false.
bool JpegBlockEdit::grey() const {
    return m->source.num_components == 1;
}
int JpegBlockEdit::mcuWidth() const {
    return m->mcuWidth;
}
int JpegBlockEdit::mcuHeight() const {
    return m->mcuHeight;
}
const Bytes& JpegBlockEdit::exif() const {
    return m->exif;
}
const Bytes& JpegBlockEdit::icc() const {
    return m->icc;
}
double JpegBlockEdit::xResolution() const {
    return m->xDpi;
}
double JpegBlockEdit::yResolution() const {
    return m->yDpi;
}

double JpegBlockEdit::decodedShare() const {
    return m->decoded.empty() ? 0.0 : double(m->decodedCount) / double(m->decoded.size());
}

// May be called repeatedly with overlapping areas: MCUs done earlier keep what was drawn on them.
// An area wholly outside the picture returns before the canvas size is checked.
void JpegBlockEdit::decode(FastBitmap& canvas, PixelRect area) {
    area = area.clippedTo(width(), height());
    if (area.empty()) {
        return;
    }
    if (canvas.width() != width() || canvas.height() != height()) {
        throw Error("the picture being marked is not the size of the JPEG");
    }
    // Dividing the last pixel inside the area and adding one gives the exclusive end. With MCUs of
    // 16, x = 30 and width 4 cover pixels 30 to 33, so columns 30 / 16 = 1 up to 33 / 16 + 1 = 3.
    const McuBox touched{area.x / m->mcuWidth, area.y / m->mcuHeight,
                         (area.x + area.width - 1) / m->mcuWidth + 1,
                         (area.y + area.height - 1) / m->mcuHeight + 1};
    // Starts inside out, so the first undecoded MCU sets all four sides by min and max. For
    // touched columns [1, 3) it begins as x0 = 3, x1 = 1; if nothing is missing, the width stays
    // at -2 and the call ends below.
    McuBox needed{touched.x1, touched.y1, touched.x0, touched.y0};
    for (int my = touched.y0; my < touched.y1; ++my) {
        for (int mx = touched.x0; mx < touched.x1; ++mx) {
            if (!m->decoded[static_cast<std::size_t>(my) * m->mcusAcross + mx]) {
                needed = {std::min(needed.x0, mx), std::min(needed.y0, my),
                          std::max(needed.x1, mx + 1), std::max(needed.y1, my + 1)};
            }
        }
    }
    if (needed.width() <= 0) {
        return;
    }
    m->decodeBox(canvas, needed);
}

// Works on exact boxes of flagged MCUs rather than one bounding box, because the canvas holds no
// picture data for the others. The flags stay set, so a later call encodes the same MCUs again.
void JpegBlockEdit::encodeDecoded(const FastBitmap& canvas) {
    if (canvas.width() != width() || canvas.height() != height()) {
        throw Error("the marked picture is not the size of the JPEG");
    }
    // Runs of decoded MCUs along each row, joined down while they keep their ends.
    std::vector<McuBox> boxes;
    std::vector<McuBox> open;
    // Runs one row past the last. That row yields no runs, so the boxes still open are moved to
    // the finished list.
    for (int my = 0; my <= m->mcusDown; ++my) {
        std::vector<McuBox> runs;
        for (int mx = 0; my < m->mcusDown && mx < m->mcusAcross; ++mx) {
            if (!m->decoded[static_cast<std::size_t>(my) * m->mcusAcross + mx]) {
                continue;
            }
            int end = mx;
            while (end < m->mcusAcross &&
                   m->decoded[static_cast<std::size_t>(my) * m->mcusAcross + end]) {
                ++end;
            }
            runs.push_back({mx, my, end, my + 1});
            // The MCU at end is either not decoded or past the row, so the loop's own increment
            // may step over it.
            mx = end;
        }
        std::vector<McuBox> next;
        for (McuBox run : runs) {
            const auto above = std::find_if(open.begin(), open.end(), [&](const McuBox& box) {
                return box.x0 == run.x0 && box.x1 == run.x1;
            });
            // A run with the same ends as an open box continues it by taking over its top. Columns
            // [4, 7) in rows 2 and 3 followed by [4, 6) in row 4 give two boxes: rows [2, 4) and
            // rows [4, 5).
            if (above != open.end()) {
                run.y0 = above->y0;
                open.erase(above);
            }
            next.push_back(run);
        }
        // What is left in open was not continued by this row, so those boxes are complete.
        boxes.insert(boxes.end(), open.begin(), open.end());
        open = std::move(next);
    }
    Bytes small;
    for (const McuBox& box : boxes) {
        small.clear();
        m->encodePixels(canvas, box, small);
        m->takeBlocks(small, box);
    }
}

// Uses just the first coefficient of each block, and reflects marks once encodeDecoded has put
// their blocks in place.
FastBitmap JpegBlockEdit::blockMeans() const {
    jpeg_decompress_struct& source = m->source;
    const jpeg_component_info& luma = source.comp_info[0];
    const int across = static_cast<int>(luma.width_in_blocks);
    const int down = static_cast<int>(luma.height_in_blocks);
    const int components = source.num_components;
    FastBitmap means(across, down, FastBitmap::Uninitialized{});
    // Maps a luminance column to the block column of each component that covers it. At 4:2:0,
    // luminance block 5 uses chroma block 5 * 1 / 2 = 2.
    std::vector<int> columns(static_cast<std::size_t>(across) * components);
    StepObjects step;
    BorrowedErrors borrowed(source, step.errors);
    if (setjmp(step.errors.jump)) {
        throw Error(messageOf("cannot read the JPEG's blocks", step.errors));
    }
    const auto self = reinterpret_cast<j_common_ptr>(&source);
    // A block's first coefficient times its table's first entry is eight times the
    // block's mean, less 128 per sample.
    double scale[3] = {};
    for (int c = 0; c < components; ++c) {
        scale[c] = source.comp_info[c].quant_table->quantval[0] / 8.0;
        for (int bx = 0; bx < across; ++bx) {
            columns[static_cast<std::size_t>(c) * across + bx] =
                bx * source.comp_info[c].h_samp_factor / luma.h_samp_factor;
        }
    }
    const auto byte = [](double v) {
        return static_cast<std::uint8_t>(v <= 0 ? 0 : v >= 255 ? 255 : static_cast<int>(v + 0.5));
    };
    for (int by = 0; by < down; ++by) {
        JBLOCKROW rows[3] = {};
        for (int c = 0; c < components; ++c) {
            const auto row = static_cast<JDIMENSION>(by * source.comp_info[c].v_samp_factor /
                                                     luma.v_samp_factor);
            rows[c] = source.mem->access_virt_barray(self, m->blocks[c], row, 1, FALSE)[0];
        }
        std::uint8_t* out = means.row(by);
        for (int bx = 0; bx < across; ++bx, out += 3) {
            // A coefficient of 10 with a table entry of 16 gives 10 * 16 / 8 + 128 = 148. Chroma
            // below gets no 128 added, since the conversion wants its distance from neutral.
            const double y = rows[0][bx][0] * scale[0] + 128.0;
            if (components == 1) {
                out[0] = out[1] = out[2] = byte(y);
                continue;
            }
            const double cb = rows[1][columns[static_cast<std::size_t>(across) + bx]][0] * scale[1];
            const double cr =
                rows[2][columns[2 * static_cast<std::size_t>(across) + bx]][0] * scale[2];
            // The bytes are in BGR order. With y = 148, cb = 0 and cr = 20 the result is blue 148,
            // green 134 and red 176.
            out[0] = byte(y + 1.772 * cb);
            out[1] = byte(y - 0.344136 * cb - 0.714136 * cr);
            out[2] = byte(y + 1.402 * cr);
        }
    }
    return means;
}

// Leaves the stored blocks unchanged, so it can be called again, also after further marks.
void JpegBlockEdit::write(Bytes& out, ByteView app1, ByteView icc, double xResolution,
                          double yResolution) const {
    out.clear();
    // The first size is 16384 bytes plus half a byte per pixel: 416384 for 1000 x 800. Widening
    // before the multiplication keeps a large picture from overflowing int.
    out.resize(16384 + static_cast<std::size_t>(width()) * height() / 2);
    StepObjects step;
    VectorDestination destination(out);
    BorrowedErrors borrowed(m->source, step.errors);
    if (setjmp(step.errors.jump)) {
        // A failed write leaves out empty instead of holding part of a file.
        out.clear();
        throw Error(messageOf("cannot encode the JPEG", step.errors));
    }
    m->startLike(step, destination);
    jpeg_compress_struct& c = step.compress;
    // The JFIF segment a fresh encode writes, not the source's.
    c.JFIF_major_version = 1;
    c.JFIF_minor_version = 1;
    // Unit 0 with 1 by 1 states square pixels and no resolution; unit 1 means dots per inch. This
    // has to follow startLike, which copies the density of the source.
    c.density_unit = 0;
    c.X_density = 1;
    c.Y_density = 1;
    if (xResolution > 0 && yResolution > 0) {
        c.density_unit = 1;
        c.X_density = densityOf(xResolution);
        c.Y_density = densityOf(yResolution);
    }
    // Writes the start of the file, and the blocks follow in jpeg_finish_compress. Extra markers
    // are accepted between the two, so APP1 and the ICC profile go here.
    jpeg_write_coefficients(&c, m->blocks);
    if (!app1.empty()) {
        jpeg_write_marker(&c, JPEG_APP0 + 1, app1.data(), static_cast<unsigned>(app1.size()));
    }
    if (!icc.empty()) {
        // libjpeg splits a profile too long for one marker over several APP2 segments; app1 above
        // must fit in a single one.
        jpeg_write_icc_profile(&c, icc.data(), static_cast<unsigned>(icc.size()));
    }
    jpeg_finish_compress(&c);
}

} // namespace lumigraf::jpeg
