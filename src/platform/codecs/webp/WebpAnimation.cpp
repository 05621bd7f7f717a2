#include "../../Error.h"
#include "../../quantize/Quantize.h"
#include "../gif/GifAnimation.h"
#include "WebpSupport.h"

#include <algorithm>
#include <memory>
#include <string>

// An animated WebP is read into the form the GIF reader gives, so that the
// preview, the batch and in-place turning treat both alike: every frame the
// decoder composes becomes a frame of the whole canvas, reduced to its own
// palette of at most 256 colours, with its display time in hundredths of a
// second. Pixels less than half opaque become the frame's transparent index.
namespace lumigraf::webp {

namespace {

constexpr std::uint32_t kMaxFrames = 10000;
// As for every picture being decoded: 16 million pixels for any file, beyond that
// 16384 per byte of the file, counted over all composed frames.
constexpr std::int64_t kFreePixels = std::int64_t(1) << 24;
constexpr std::int64_t kPixelsPerByte = 16384;

struct AnimDecoderDeleter {
    void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

// The colour a viewer shows over white, the background of composed GIF frames.
std::uint8_t overWhite(std::uint8_t value, std::uint8_t alpha) {
    return static_cast<std::uint8_t>((value * alpha + 255 * (255 - alpha) + 127) / 255);
}

IndexedFrame indexedFrame(const std::uint8_t* bgra, int width, int height, bool transparent,
                          int delay) {
    FastBitmap flat(width, height, FastBitmap::Uninitialized{});
    bool holes = false;
    const std::uint8_t* in = bgra;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = flat.row(y);
        for (int x = 0; x < width; ++x, in += 4, out += 3) {
            out[0] = overWhite(in[0], in[3]);
            out[1] = overWhite(in[1], in[3]);
            out[2] = overWhite(in[2], in[3]);
            holes = holes || in[3] < 128;
        }
    }
    holes = holes && transparent;
    IndexedFrame frame;
    frame.width = width;
    frame.height = height;
    frame.localPalette = true;
    quantize::IndexedImage indexed =
        quantize::mapNearest(flat, quantize::octreePalette(flat, holes ? 255 : 256));
    frame.indices = std::move(indexed.indices);
    frame.palette = std::move(indexed.palette);
    frame.control.present = true;
    frame.control.delay = delay;
    // Each frame covers the canvas whole; clearing between frames keeps the holes of
    // one frame from showing the frame before it.
    frame.control.disposal = transparent ? 2 : 1;
    if (holes) {
        frame.control.transparentIndex = static_cast<int>(frame.palette.size());
        frame.palette.push_back({255, 255, 255});
        const auto index = static_cast<std::uint8_t>(frame.control.transparentIndex);
        for (std::size_t i = 0; i < frame.indices.size(); ++i) {
            if (bgra[4 * i + 3] < 128) {
                frame.indices[i] = index;
            }
        }
    }
    return frame;
}

} // namespace

void readAnimation(ByteView data, const WebPDemuxer* demux, Picture& picture) {
    const int width = picture.screenWidth;
    const int height = picture.screenHeight;
    const std::uint32_t frameCount = WebPDemuxGetI(demux, WEBP_FF_FRAME_COUNT);
    if (frameCount == 0) {
        throw Error("the WebP animation holds no frame");
    }
    if (frameCount > kMaxFrames) {
        throw Error("the WebP has more than " + std::to_string(kMaxFrames) + " frames");
    }
    const std::int64_t pixels = std::int64_t(width) * height * frameCount;
    const auto dataSize = static_cast<std::int64_t>(data.size());
    if (pixels > kMaxAnimationPixels || pixels > std::max(kFreePixels, kPixelsPerByte * dataSize)) {
        throw Error("the WebP's frames are too large for its data");
    }
    const bool transparent = (WebPDemuxGetI(demux, WEBP_FF_FORMAT_FLAGS) & ALPHA_FLAG) != 0;

    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) {
        throw Error("the WebP library does not match the program");
    }
    options.color_mode = MODE_BGRA;
    options.use_threads = 0;
    const WebPData whole{data.data(), data.size()};
    const std::unique_ptr<WebPAnimDecoder, AnimDecoderDeleter> decoder(
        WebPAnimDecoderNew(&whole, &options));
    if (!decoder) {
        throw Error("damaged WebP animation");
    }
    WebPAnimInfo info{};
    if (!WebPAnimDecoderGetInfo(decoder.get(), &info)) {
        throw Error("damaged WebP animation");
    }
    picture.loopCount = static_cast<int>(std::min<std::uint32_t>(info.loop_count, 65535));

    int previous = 0;
    picture.frames.reserve(frameCount);
    while (WebPAnimDecoderHasMoreFrames(decoder.get())) {
        std::uint8_t* bgra = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder.get(), &bgra, &timestamp) || !bgra) {
            throw Error("damaged WebP data in frame " + std::to_string(picture.frames.size() + 1));
        }
        if (picture.frames.empty()) {
            takeBgra(bgra, width, height, transparent, picture);
        }
        const int duration = std::max(timestamp - previous, 0);
        previous = timestamp;
        picture.frames.push_back(
            indexedFrame(bgra, width, height, transparent, (duration + 5) / 10));
    }
    if (picture.frames.empty()) {
        throw Error("the WebP animation holds no frame");
    }
}

} // namespace lumigraf::webp
