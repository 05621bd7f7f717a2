/*
 * Reads a WebP file into a picture together with its ICC and EXIF data. The container is opened
 * with libwebp's demuxer and the canvas size checked before any pixels are decoded; the animation
 * flag then decides between readAnimation and readStill. Opaque stills are decoded straight into
 * the picture's bitmap, while those with alpha go through a BGRA buffer that takeBgra splits into
 * colour and alpha planes. Failures surface as Error, with truncated and damaged data told apart.
 */
#include "../../Error.h"
#include "../../Limits.h"
#include "WebpSupport.h"

#include <cstring>
#include <memory>
#include <string>
#include <webp/decode.h>

namespace lumigraf::webp {

namespace {

using Demux = std::unique_ptr<WebPDemuxer, DemuxDeleter>;

// The chunk's payload, or nothing when the file has none.
std::vector<std::uint8_t> chunkOf(const WebPDemuxer* demux, const char fourcc[4]) {
    WebPChunkIterator chunk{};
    std::vector<std::uint8_t> payload;
    // Chunks are counted from 1, so this takes the first of that name and ignores repeats. The
    // payload is copied because the iterator only points into the file's bytes.
    if (WebPDemuxGetChunk(demux, fourcc, 1, &chunk)) {
        payload.assign(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
    }
    WebPDemuxReleaseChunkIterator(&chunk);
    return payload;
}

void readMetadata(const WebPDemuxer* demux, Picture& picture) {
    picture.icc = chunkOf(demux, "ICCP");
    picture.exif = chunkOf(demux, "EXIF");
    // Some writers copy the JPEG APP1 form, prefix included.
    static const std::uint8_t kPrefix[] = {'E', 'x', 'i', 'f', 0, 0};
    // The size test comes first so that an empty or short payload is not compared past its end.
    if (picture.exif.size() >= sizeof kPrefix &&
        std::memcmp(picture.exif.data(), kPrefix, sizeof kPrefix) == 0) {
        picture.exif.erase(picture.exif.begin(), picture.exif.begin() + sizeof kPrefix);
    }
}

[[noreturn]] void failDecode(VP8StatusCode status) {
    if (status == VP8_STATUS_NOT_ENOUGH_DATA) {
        throw Error("truncated WebP data");
    }
    if (status == VP8_STATUS_OUT_OF_MEMORY) {
        throw Error("not enough memory to read the WebP picture");
    }
    throw Error("damaged WebP data (code " + std::to_string(static_cast<int>(status)) + ")");
}

// Owns the decoder's output description; the pixels go to memory we own.
struct DecoderConfig {
    WebPDecoderConfig config{};
    DecoderConfig() {
        // Initialisation fails when the library's interface version differs from that of the
        // headers compiled in.
        if (!WebPInitDecoderConfig(&config)) {
            throw Error("the WebP library does not match the program");
        }
    }
    // Frees only what libwebp allocated itself; buffers marked as external memory are left to
    // their owners.
    ~DecoderConfig() { WebPFreeDecBuffer(&config.output); }
    DecoderConfig(const DecoderConfig&) = delete;
    DecoderConfig& operator=(const DecoderConfig&) = delete;
};

void readStill(const WebPDemuxer* demux, int canvasWidth, int canvasHeight, Picture& picture) {
    WebPIterator frame{};
    const int found = WebPDemuxGetFrame(demux, 1, &frame);
    // The fragment points into the file's data, not into the iterator, so it stays valid after the
    // release. If no frame was found it is empty, and the check below throws before it is used.
    const WebPData fragment = frame.fragment;
    WebPDemuxReleaseIterator(&frame);
    if (!found) {
        throw Error("the WebP holds no picture");
    }
    DecoderConfig decoder;
    WebPDecoderConfig& config = decoder.config;
    // Fills in size and alpha from the frame's own bitstream; both are needed before an output
    // buffer can be chosen.
    const VP8StatusCode status = WebPGetFeatures(fragment.bytes, fragment.size, &config.input);
    if (status != VP8_STATUS_OK) {
        failDecode(status);
    }
    const int width = config.input.width;
    const int height = config.input.height;
    // The canvas has already passed checkDimensions, so requiring equality extends that bound to
    // the buffers allocated below.
    if (width != canvasWidth || height != canvasHeight) {
        throw Error("damaged WebP data: the picture does not fill its canvas");
    }
    const bool transparent = config.input.has_alpha != 0;

    std::vector<std::uint8_t> bgra;
    // libwebp now writes to the buffer given below and needs its stride and size to stay within
    // it.
    config.output.is_external_memory = 1;
    if (transparent) {
        bgra.resize(static_cast<std::size_t>(width) * height * 4);
        config.output.colorspace = MODE_BGRA;
        config.output.u.RGBA.rgba = bgra.data();
        config.output.u.RGBA.stride = width * 4;
        config.output.u.RGBA.size = bgra.size();
    } else {
        picture.color = FastBitmap(width, height, FastBitmap::Uninitialized{});
        config.output.colorspace = MODE_BGR;
        config.output.u.RGBA.rgba = picture.color.bits();
        config.output.u.RGBA.stride = static_cast<int>(picture.color.stride());
        config.output.u.RGBA.size = picture.color.byteSize();
    }
    const VP8StatusCode decoded = WebPDecode(fragment.bytes, fragment.size, &config);
    if (decoded != VP8_STATUS_OK) {
        failDecode(decoded);
    }
    if (transparent) {
        takeBgra(bgra.data(), width, height, true, picture);
    } else {
        // takeBgra sets the depth in the other branch; here the alpha plane simply stays empty.
        picture.bitsPerPixel = 24;
    }
}

} // namespace

// Expects rows of width x 4 bytes without padding. The animation reader uses it too, for the first
// composed frame.
void takeBgra(const std::uint8_t* bgra, int width, int height, bool transparent, Picture& picture) {
    picture.color = FastBitmap(width, height, FastBitmap::Uninitialized{});
    // An empty alpha plane means an opaque picture, so one left from before must go even when no
    // new one is made.
    picture.alpha.clear();
    if (transparent) {
        picture.alpha.resize(static_cast<std::size_t>(width) * height);
    }
    const std::uint8_t* in = bgra;
    std::uint8_t* alpha = picture.alpha.data();
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = picture.color.row(y);
        for (int x = 0; x < width; ++x, in += 4, out += 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            if (transparent) {
                *alpha++ = in[3];
            }
        }
    }
    picture.bitsPerPixel = transparent ? 32 : 24;
}

Picture readPicture(ByteView data) {
    if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 ||
        std::memcmp(data.data() + 8, "WEBP", 4) != 0) {
        throw Error("not a WebP file");
    }
    const WebPData whole{data.data(), data.size()};
    WebPDemuxState state = WEBP_DEMUX_PARSE_ERROR;
    // The partial demuxer also accepts incomplete files and reports how far it got, which lets the
    // checks below tell a cut-off file from a broken one. It refers to the caller's bytes without
    // copying them, so data must outlive it.
    const Demux demux(WebPDemuxPartial(&whole, &state));
    if (!demux && state == WEBP_DEMUX_PARSE_ERROR) {
        throw Error("damaged WebP data");
    }
    if (!demux || state != WEBP_DEMUX_DONE) {
        throw Error("truncated WebP data");
    }

    const auto canvasWidth =
        static_cast<std::int64_t>(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH));
    const auto canvasHeight =
        static_cast<std::int64_t>(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT));
    // Checked in 64 bits, before the sizes are narrowed to int.
    checkDimensions(canvasWidth, canvasHeight);
    const std::uint32_t flags = WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS);

    Picture picture;
    picture.format = "WEBP";
    readMetadata(demux.get(), picture);
    if (flags & ANIMATION_FLAG) {
        // readAnimation takes the canvas size from these two fields, so they must be set before
        // the call.
        picture.screenWidth = static_cast<int>(canvasWidth);
        picture.screenHeight = static_cast<int>(canvasHeight);
        readAnimation(data, demux.get(), picture);
    } else {
        readStill(demux.get(), static_cast<int>(canvasWidth), static_cast<int>(canvasHeight),
                  picture);
    }
    return picture;
}

} // namespace lumigraf::webp
