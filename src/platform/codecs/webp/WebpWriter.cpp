/*
 * Encodes a picture as WebP with libwebp and, when it carries metadata, passes the result through
 * the library's muxer. writePicture sets up the configuration, then gives the Encoding's picture
 * its size and colour mode before importPixels fills it, because the import reads both from there.
 * WebPEncode sends its bytes to the memory writer inside Encoding. From there they are copied
 * straight to the output, or go through addMetadata when there is an EXIF block or a colour
 * profile. Library failures are thrown as Error.
 */
#include "../../Error.h"
#include "WebpSupport.h"

#include <algorithm>
#include <memory>
#include <string>
#include <webp/encode.h>
#include <webp/mux.h>

namespace lumigraf::webp {

namespace {

// Owns the encoder's picture and the bytes it writes.
class Encoding {
public:
    // The init call fails when header and library differ in ABI version. Throwing here skips the
    // destructor, but nothing has been allocated yet.
    Encoding() {
        if (!WebPPictureInit(&m_picture)) {
            throw Error("the WebP library does not match the program");
        }
        WebPMemoryWriterInit(&m_writer);
        m_picture.writer = WebPMemoryWrite;
        // The write callback finds its buffer through this pointer, which leads into the object
        // itself, so an Encoding must stay at one address.
        m_picture.custom_ptr = &m_writer;
    }
    ~Encoding() {
        WebPPictureFree(&m_picture);
        WebPMemoryWriterClear(&m_writer);
    }
    // A copy would free the same buffers twice and keep a custom_ptr into the first object.
    Encoding(const Encoding&) = delete;
    Encoding& operator=(const Encoding&) = delete;

    WebPPicture& picture() { return m_picture; }
    // The bytes belong to this object and go with it, so they have to be copied out before it
    // ends.
    const WebPMemoryWriter& written() const { return m_writer; }

private:
    WebPPicture m_picture{};
    WebPMemoryWriter m_writer{};
};

struct MuxDeleter {
    void operator()(WebPMux* mux) const { WebPMuxDelete(mux); }
};

// A code without a case of its own is shown by its number, which can be looked up in the library's
// enum.
std::string encodeError(WebPEncodingError error) {
    switch (error) {
    case VP8_ENC_ERROR_OUT_OF_MEMORY:
    case VP8_ENC_ERROR_BITSTREAM_OUT_OF_MEMORY:
        return "not enough memory to write the WebP picture";
    case VP8_ENC_ERROR_BAD_DIMENSION:
        return "the picture is too large for WebP";
    case VP8_ENC_ERROR_PARTITION0_OVERFLOW:
    case VP8_ENC_ERROR_PARTITION_OVERFLOW:
        return "the picture is too detailed for lossy WebP at this quality";
    default:
        return "cannot write the WebP picture (code " + std::to_string(static_cast<int>(error)) +
               ")";
    }
}

void importPixels(const Picture& source, WebPPicture& target) {
    const FastBitmap& color = source.color;
    int imported = 0;
    if (source.hasAlpha()) {
        const int width = color.width();
        std::vector<std::uint8_t> bgra(static_cast<std::size_t>(width) * color.height() * 4);
        std::uint8_t* out = bgra.data();
        // Alpha holds one byte per pixel without row padding, so this pointer runs on from row to
        // row, while the colour pointer starts afresh at each row's address.
        const std::uint8_t* alpha = source.alpha.data();
        for (int y = 0; y < color.height(); ++y) {
            const std::uint8_t* in = color.row(y);
            for (int x = 0; x < width; ++x, in += 3, out += 4) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                out[3] = *alpha++;
            }
        }
        // The rows are packed: a width of 100 gives a stride of 400 bytes. The import copies the
        // pixels, so the buffer may end with this block.
        imported = WebPPictureImportBGRA(&target, bgra.data(), width * 4);
    } else {
        imported = WebPPictureImportBGR(&target, color.bits(), static_cast<int>(color.stride()));
    }
    if (!imported) {
        throw Error("not enough memory to write the WebP picture");
    }
}

// Puts the metadata chunks beside the encoded picture; the muxer sets the flags of
// the extended header that announce them.
void addMetadata(const Picture& picture, const WebPMemoryWriter& encoded, Bytes& out) {
    const WebPData image{encoded.mem, encoded.size};
    // The 0 tells the muxer to refer to the bytes instead of copying them, so the encoded picture
    // must outlive it. The payloads in setChunk are passed the same way and must last until
    // assembly.
    const std::unique_ptr<WebPMux, MuxDeleter> mux(WebPMuxCreate(&image, 0));
    if (!mux) {
        throw Error("cannot write the WebP picture's metadata");
    }
    const auto setChunk = [&](const char fourcc[4], const std::vector<std::uint8_t>& payload) {
        if (payload.empty()) {
            return;
        }
        const WebPData chunk{payload.data(), payload.size()};
        if (WebPMuxSetChunk(mux.get(), fourcc, &chunk, 0) != WEBP_MUX_OK) {
            throw Error(std::string("cannot write the WebP picture's ") +
                        (fourcc[0] == 'I' ? "colour profile" : "EXIF data"));
        }
    };
    setChunk("ICCP", picture.icc);
    setChunk("EXIF", picture.exif);
    WebPData assembled{};
    if (WebPMuxAssemble(mux.get(), &assembled) != WEBP_MUX_OK) {
        WebPDataClear(&assembled);
        throw Error("cannot write the WebP picture's metadata");
    }
    // Assembly allocates a buffer that the caller has to free, hence the copy followed by the
    // clear.
    out.assign(assembled.bytes, assembled.bytes + assembled.size);
    WebPDataClear(&assembled);
}

} // namespace

void writePicture(const Picture& picture, const WriteOptions& options, Bytes& out) {
    WebPConfig config;
    // Brings the setting into the range the preset accepts: 0 becomes 1 and 150 becomes 100.
    const float quality = static_cast<float>(std::clamp(options.quality, 1, 100));
    if (!WebPConfigPreset(&config, WEBP_PRESET_DEFAULT, quality)) {
        throw Error("the WebP library does not match the program");
    }
    // Changes to the configuration must follow the preset, which fills in the whole structure.
    config.method = 4;
    if (options.lossless) {
        config.lossless = 1;
        // Keeps the colour under transparent pixels, so that a round trip is exact.
        config.exact = 1;
    }

    Encoding encoding;
    WebPPicture& target = encoding.picture();
    target.width = picture.width();
    target.height = picture.height();
    // Lossless coding works on ARGB samples, lossy on YUV; this must be set before the import,
    // which converts to the form chosen here.
    target.use_argb = options.lossless ? 1 : 0;
    importPixels(picture, target);
    if (!WebPEncode(&config, &target)) {
        throw Error(encodeError(target.error_code));
    }
    const WebPMemoryWriter& written = encoding.written();
    if (picture.exif.empty() && picture.icc.empty()) {
        out.assign(written.mem, written.mem + written.size);
    } else {
        addMetadata(picture, written, out);
    }
}

} // namespace lumigraf::webp
