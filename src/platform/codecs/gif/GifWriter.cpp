/*
 * Writes GIF files through giflib, either as one image or as an animation. writeGif picks the path
 * by the number of frames: writeSingle reduces the picture's colour bitmap to a global palette,
 * while writeAnimation pulls frames from a callback and gives each its own local palette.
 * encodeAnimatedGif feeds frames that are already composed into the same writeAnimation. Both
 * paths use GifEncoder, whose calls must follow the order of the file: screen on construction, an
 * optional loop block, a control before the image it applies to, then finish.
 */
#include "../../Error.h"
#include "../../quantize/Quantize.h"
#include "GifAnimation.h"
#include "GifSupport.h"

#include <algorithm>
#include <array>
#include <gif_lib.h>
#include <memory>

namespace lumigraf {

namespace {

// giflib's write callback. Returning the full length reports success; a smaller count would be
// taken as a failed write.
int writeOutput(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// Closes the handle when an exception ends the encoding early; its error code is dropped, because
// a destructor has no way to report it.
struct EncoderCloser {
    void operator()(GifFileType* gif) const {
        int ignored = 0;
        EGifCloseFile(gif, &ignored);
    }
};

struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColorMap = std::unique_ptr<ColorMapObject, MapDeleter>;

[[noreturn]] void fail(int code) {
    const char* text = GifErrorString(code);
    throw Error(std::string("cannot write GIF: ") + (text ? text : "unknown error"));
}

// GIF colour tables hold a power of two entries, at least two.
ColorMap makeColorMap(const std::vector<Rgb>& palette) {
    // Doubles until the palette fits, so 5 colours give a table of 8 and an empty palette one of
    // 2. GifMakeMapObject returns null for a size that is not a power of two.
    int size = 2;
    while (size < static_cast<int>(palette.size())) {
        size *= 2;
    }
    ColorMap map(GifMakeMapObject(size, nullptr));
    if (!map) {
        throw Error("cannot write GIF: out of memory");
    }
    // Entries past the end of the palette are filled with a default Rgb.
    for (int i = 0; i < size; ++i) {
        const Rgb c =
            i < static_cast<int>(palette.size()) ? palette[static_cast<std::size_t>(i)] : Rgb{};
        map->Colors[i] = {c.r, c.g, c.b};
    }
    return map;
}

// Writes into its own buffer, handed over only when the file is complete, so a
// failure never leaves half a GIF in the caller's output.
class GifEncoder {
public:
    // giflib keeps the address of m_data as its user data, so an encoder must not be moved once it
    // is built.
    GifEncoder(int width, int height, const std::vector<Rgb>* globalPalette, bool gif89) {
        int error = 0;
        m_gif.reset(EGifOpen(&m_data, writeOutput, &error));
        if (!m_gif) {
            fail(error);
        }
        // The version has to be set before the screen descriptor, because the file signature is
        // written along with it.
        EGifSetGifVersion(m_gif.get(), gif89);
        ColorMap global = globalPalette ? makeColorMap(*globalPalette) : nullptr;
        check(EGifPutScreenDesc(m_gif.get(), width, height, 8, 0, global.get()));
    }

    // The block holds the sub-block id 1 and the count, low byte first: 300 becomes 1, 44, 1. It
    // belongs before the first image.
    void putLoop(int count) {
        const std::array<GifByteType, 3> loop{1, static_cast<GifByteType>(count & 0xff),
                                              static_cast<GifByteType>((count >> 8) & 0xff)};
        check(EGifPutExtensionLeader(m_gif.get(), APPLICATION_EXT_FUNC_CODE));
        check(EGifPutExtensionBlock(m_gif.get(), 11, "NETSCAPE2.0"));
        check(EGifPutExtensionBlock(m_gif.get(), static_cast<int>(loop.size()), loop.data()));
        check(EGifPutExtensionTrailer(m_gif.get()));
    }

    void putControl(const FrameControl& control) {
        GraphicsControlBlock gcb{};
        // Disposal is a 3-bit field and the delay a 16-bit one, so both are clamped rather than
        // allowed to spill or wrap.
        gcb.DisposalMode = std::clamp(control.disposal, 0, 7);
        gcb.UserInputFlag = false;
        gcb.DelayTime = std::clamp(control.delay, 0, 0xffff);
        // An index of -1 is giflib's value for no transparent colour and leaves the transparency
        // flag off.
        gcb.TransparentColor = control.transparentIndex;
        std::array<GifByteType, 4> bytes{};
        const auto length = EGifGCBToExtension(&gcb, bytes.data());
        check(EGifPutExtension(m_gif.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length),
                               bytes.data()));
    }

    // A null palette uses the global one.
    void putImage(quantize::IndexedImage& image, const std::vector<Rgb>* localPalette) {
        ColorMap local = localPalette ? makeColorMap(*localPalette) : nullptr;
        // Images are placed at the top left corner and are not interlaced, so the rows follow from
        // top to bottom.
        check(EGifPutImageDesc(m_gif.get(), 0, 0, image.width, image.height, false, local.get()));
        for (int y = 0; y < image.height; ++y) {
            check(EGifPutLine(m_gif.get(),
                              image.indices.data() + static_cast<std::size_t>(y) * image.width,
                              image.width));
        }
    }

    void finish(Bytes& out) {
        int error = 0;
        // release() gives up the handle so that the deleter does not close it a second time.
        // Closing writes the trailer into m_data, which is why the data is handed over only
        // afterwards. The encoder cannot be used after this.
        if (EGifCloseFile(m_gif.release(), &error) == GIF_ERROR) {
            fail(error);
        }
        out = std::move(m_data);
    }

private:
    // Turns a giflib failure into an Error, which unwinds before finish and so leaves the caller's
    // output alone.
    void check(int result) {
        if (result == GIF_ERROR) {
            fail(m_gif->Error);
        }
    }

    // Declared before m_gif so that it is destroyed after it: closing the handle can still write
    // into this buffer.
    Bytes m_data;
    std::unique_ptr<GifFileType, EncoderCloser> m_gif;
};

// The pixels written as transparent: those of the chosen colour and those whose
// alpha is below one half.
std::vector<bool> transparentPixels(const Picture& picture, const WriteOptions& options,
                                    bool& any) {
    const FastBitmap& image = picture.color;
    std::vector<bool> mask(static_cast<std::size_t>(image.width()) * image.height(), false);
    any = false;
    // The alpha plane counts only when it has one byte per pixel; an empty plane means the picture
    // is opaque.
    const bool alpha = picture.alpha.size() == mask.size();
    if (!options.transparent && !alpha) {
        return mask;
    }
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* p = image.row(y);
        for (int x = 0; x < image.width(); ++x, p += 3) {
            const std::size_t i = static_cast<std::size_t>(y) * image.width() + x;
            // Bitmap pixels are stored as B, G, R, so the key colour is compared from p[2] down to
            // p[0].
            const bool keyed = options.transparent && p[2] == options.transparent->r &&
                               p[1] == options.transparent->g && p[0] == options.transparent->b;
            // Alpha 127 becomes transparent and 128 stays opaque, as GIF has no levels in between.
            if (keyed || (alpha && picture.alpha[i] < 128)) {
                mask[i] = true;
                any = true;
            }
        }
    }
    return mask;
}

void writeSingle(const Picture& picture, const WriteOptions& options, Bytes& out) {
    const FastBitmap& image = picture.color;
    // Depths outside 1 to 8, including 0, fall back to 8 bits.
    const int bits = options.bits >= 1 && options.bits <= 8 ? options.bits : 8;
    bool anyTransparent = false;
    const std::vector<bool> mask = transparentPixels(picture, options, anyTransparent);

    quantize::IndexedImage indexed;
    FrameControl control;
    if (anyTransparent) {
        // One palette entry is kept for the transparent pixels; it holds the
        // transparent colour so that viewers ignoring transparency still show it. A
        // palette written back whole already has that entry.
        const Rgb key = options.transparent.value_or(Rgb{255, 255, 255});
        const std::vector<Rgb>& kept = options.palette;
        const auto keyEntry = std::find(kept.begin(), kept.end(), key);
        // The given palette is used unchanged only if it contains the key colour and fits the
        // depth, which means at most 16 entries at 4 bits.
        const bool keptWhole = keyEntry != kept.end() && kept.size() <= (std::size_t(1) << bits);
        std::vector<Rgb> palette =
            keptWhole ? kept : quantize::writerPalette(image, bits, options.palette, 1);
        indexed = quantize::mapPalette(image, palette, options.dither);
        // The transparent index is either the key's position in the kept palette or the slot the
        // key is about to be appended to: after 15 mapped colours it is 15. It must be taken
        // before the push_back.
        const auto index = static_cast<std::uint8_t>(
            keptWhole ? keyEntry - kept.begin() : static_cast<long>(indexed.palette.size()));
        if (!keptWhole) {
            indexed.palette.push_back(key);
        }
        // Mapping gave the masked pixels ordinary colours as well, so their indices are
        // overwritten afterwards.
        for (std::size_t i = 0; i < mask.size(); ++i) {
            if (mask[i]) {
                indexed.indices[i] = index;
            }
        }
        control = {true, 0, 0, index};
    } else {
        indexed = quantize::reduce(image, bits, options.dither, options.palette);
    }

    // The control block is a GIF89a extension, so the newer version is requested only when there
    // are transparent pixels.
    GifEncoder encoder(image.width(), image.height(), &indexed.palette, anyTransparent);
    if (control.present) {
        encoder.putControl(control);
    }
    encoder.putImage(indexed, nullptr);
    encoder.finish(out);
}

// Writes frames handed over one at a time by `nextFrame`, which returns null at the end.
template <typename NextFrame>
void writeAnimation(int screenWidth, int screenHeight, PaletteMethod method, NextFrame&& nextFrame,
                    Bytes& out, int loopCount = 0) {
    // There is no global palette, so every image must bring its own. GIF89a is needed for the loop
    // and control blocks.
    GifEncoder encoder(screenWidth, screenHeight, nullptr, true);
    int written = 0;
    while (const AnimationFrame* frame = nextFrame()) {
        const FastBitmap& image = frame->image;
        // A smaller image is accepted and sits at the top left; an empty one or one larger than
        // the screen is refused.
        if (image.empty() || image.width() > screenWidth || image.height() > screenHeight) {
            throw Error("an animation frame does not fit the GIF screen");
        }
        quantize::IndexedImage indexed = quantize::reduce(image, method);
        // The loop block goes out once, ahead of the first frame's control. A negative count
        // leaves it out.
        if (written == 0 && loopCount >= 0) {
            encoder.putLoop(loopCount);
        }
        // Starts from a delay of 1, no disposal and no transparent index; only the delay and
        // disposal are taken over from the frame.
        FrameControl control{true, 1, 0, -1};
        if (frame->control.present) {
            control.delay = frame->control.delay;
            control.disposal = frame->control.disposal;
        }
        encoder.putControl(control);
        encoder.putImage(indexed, &indexed.palette);
        ++written;
    }
    // Reached with no frames when the callback returns null at once. Throwing before finish keeps
    // the output untouched.
    if (written == 0) {
        throw Error("an animated GIF needs at least one frame");
    }
    encoder.finish(out);
}

} // namespace

void encodeAnimatedGif(const std::vector<AnimationFrame>& frames, int screenWidth, int screenHeight,
                       PaletteMethod method, Bytes& out, int loopCount) {
    // Composed frames come here without Codec::write, so the screen is checked here.
    checkWritableSize(gif::kWriterLimits, "GIF", screenWidth, screenHeight, WriteOptions{});
    // The position lives outside the lambda, so each call hands out the next element, then null at
    // the end.
    std::size_t next = 0;
    writeAnimation(
        screenWidth, screenHeight, method,
        [&]() -> const AnimationFrame* { return next < frames.size() ? &frames[next++] : nullptr; },
        out, loopCount);
}

namespace gif {

void writeGif(const Picture& picture, const WriteOptions& options, Bytes& out) {
    if (picture.frames.size() < 2) {
        writeSingle(picture, options, out);
        return;
    }
    // Frames are composed and written one at a time, so that a long animation never
    // holds more than one canvas.
    FrameComposer composer(picture);
    // Holds the frame the callback returns a pointer to. Each call overwrites it, which works
    // because writeAnimation is done with one frame before it asks for the next.
    AnimationFrame current;
    writeAnimation(
        picture.screenWidth, picture.screenHeight, options.gifPalette,
        [&]() -> const AnimationFrame* {
            // If none of the frames has a size, the first call already returns null and
            // writeAnimation throws.
            if (!composer.next()) {
                return nullptr;
            }
            current = {composer.canvas(), composer.control()};
            return &current;
        },
        out);
}

} // namespace gif

} // namespace lumigraf
