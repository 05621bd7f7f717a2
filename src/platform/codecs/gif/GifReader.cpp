#include "../../Error.h"
#include "../../Limits.h"
#include "GifAnimation.h"
#include "GifSupport.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <memory>

namespace lumigraf::gif {

namespace {

constexpr std::size_t kMaxFrames = 10000;
// LZW codes are at most 12 bits and stand for at most 4096 pixels, so no frame can
// hold more than this many pixels per byte of data; a frame claiming more is a lie.
constexpr std::int64_t kMaxPixelsPerByte = 4096;
// Total frame pixels kept as indices, whatever the file size.
constexpr std::int64_t kMaxFramePixels = std::int64_t(1) << 30;
// Screen area any file may have whatever its size (a small logo on a big screen).
constexpr std::int64_t kMaxFreeScreenPixels = std::int64_t(1) << 24;

struct MemoryInput {
    ByteView data;
    std::size_t position = 0;

    std::size_t remaining() const { return data.size() - position; }
};

int readInput(GifFileType* gif, GifByteType* buffer, int length) {
    auto* input = static_cast<MemoryInput*>(gif->UserData);
    const std::size_t count = std::min(input->remaining(), static_cast<std::size_t>(length));
    if (count > 0) {
        std::memcpy(buffer, input->data.data() + input->position, count);
        input->position += count;
    }
    return static_cast<int>(count);
}

struct DecoderCloser {
    void operator()(GifFileType* gif) const {
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};
using Decoder = std::unique_ptr<GifFileType, DecoderCloser>;

std::vector<Rgb> paletteOf(const ColorMapObject* map) {
    std::vector<Rgb> palette;
    if (!map) {
        // No colour table at all: show the indices as grey levels.
        for (int i = 0; i < 256; ++i) {
            const auto v = static_cast<std::uint8_t>(i);
            palette.push_back({v, v, v});
        }
        return palette;
    }
    for (int i = 0; i < map->ColorCount; ++i) {
        palette.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
    }
    return palette;
}

void finishPicture(Picture& picture, std::int64_t dataSize);

class GifParser {
public:
    explicit GifParser(ByteView data) : m_input{data} {}

    Picture parse();

private:
    void readExtension();
    // False when the frame's data was damaged in a way that leaves the position in
    // the stream unknown: the frame is kept, and reading stops after it.
    bool readFrame();
    bool decodeRows(IndexedFrame& frame);
    void skipImageData();
    [[noreturn]] void fail() const;

    MemoryInput m_input;
    Decoder m_gif;
    Picture m_picture;
    FrameControl m_pendingControl;
    std::int64_t m_framePixels = 0;
};

Picture GifParser::parse() {
    int error = 0;
    const ByteView data = m_input.data;
    if (data.size() < 3 || std::memcmp(data.data(), "GIF", 3) != 0) {
        throw Error("not a GIF file");
    }
    m_gif.reset(DGifOpen(&m_input, readInput, &error));
    if (!m_gif) {
        throw Error(m_input.remaining() == 0 ? "truncated GIF data" : errorMessage(error));
    }
    m_picture.format = "GIF";
    m_picture.screenWidth = m_gif->SWidth;
    m_picture.screenHeight = m_gif->SHeight;
    m_picture.backgroundIndex = m_gif->SBackGroundColor;
    if (m_gif->SColorMap) {
        m_picture.globalPalette = paletteOf(m_gif->SColorMap);
    }

    for (bool more = true; more;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(m_gif.get(), &type) == GIF_ERROR) {
            // Many files end without the trailer, or with padding after the last
            // frame; what came before is whole.
            const bool endOfData =
                m_gif->Error == D_GIF_ERR_READ_FAILED && m_input.remaining() == 0;
            const bool junk = m_gif->Error == D_GIF_ERR_WRONG_RECORD;
            if (!m_picture.frames.empty() && (endOfData || junk)) {
                break;
            }
            fail();
        }
        switch (type) {
        case IMAGE_DESC_RECORD_TYPE:
            more = readFrame();
            break;
        case EXTENSION_RECORD_TYPE:
            readExtension();
            break;
        case TERMINATE_RECORD_TYPE:
            more = false;
            break;
        default:
            throw Error("bad GIF data: unknown record");
        }
    }
    if (m_picture.frames.empty()) {
        throw Error("the GIF holds no picture");
    }
    finishPicture(m_picture, static_cast<std::int64_t>(m_input.data.size()));
    return std::move(m_picture);
}

void GifParser::fail() const {
    // giflib does not set an error code for every short read, so running out of
    // data is judged by the data itself.
    if (m_input.remaining() == 0) {
        throw Error("truncated GIF data");
    }
    throw Error(errorMessage(m_gif->Error));
}

void GifParser::readExtension() {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(m_gif.get(), &code, &block) == GIF_ERROR) {
        fail();
    }
    if (code == GRAPHICS_EXT_FUNC_CODE && block) {
        GraphicsControlBlock gcb{};
        if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) {
            m_pendingControl = {true, gcb.DelayTime, gcb.DisposalMode, gcb.TransparentColor};
        }
    }
    bool looping = code == APPLICATION_EXT_FUNC_CODE && block && block[0] == 11 &&
                   (std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 ||
                    std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0);
    while (block) {
        if (DGifGetExtensionNext(m_gif.get(), &block) == GIF_ERROR) {
            fail();
        }
        // The first sub-block after the name: 1, then the loop count, low byte first.
        if (looping && block && block[0] >= 3 && block[1] == 1) {
            m_picture.loopCount = block[2] | (block[3] << 8);
            looping = false;
        }
    }
}

bool GifParser::readFrame() {
    if (m_picture.frames.size() >= kMaxFrames) {
        throw Error("the GIF has more than " + std::to_string(kMaxFrames) + " frames");
    }
    if (DGifGetImageDesc(m_gif.get()) == GIF_ERROR) {
        fail();
    }
    const GifImageDesc& desc = m_gif->Image;
    IndexedFrame& frame = m_picture.frames.emplace_back();
    frame.left = desc.Left;
    frame.top = desc.Top;
    frame.width = desc.Width;
    frame.height = desc.Height;
    frame.interlaced = desc.Interlace;
    frame.localPalette = desc.ColorMap != nullptr;
    frame.palette = paletteOf(desc.ColorMap ? desc.ColorMap : m_gif->SColorMap);
    frame.control = m_pendingControl;
    m_pendingControl = {}; // a control applies to the next frame only

    if (frame.width <= 0 || frame.height <= 0) {
        skipImageData();
        return true;
    }
    checkDimensions(frame.width, frame.height);
    const std::int64_t pixels = std::int64_t(frame.width) * frame.height;
    if (pixels > kMaxPixelsPerByte * static_cast<std::int64_t>(m_input.remaining())) {
        throw Error("truncated GIF data");
    }
    // The bound holds for all frames together too: many frames that each claim
    // the whole rest of the file would otherwise add up to gigabytes.
    m_framePixels += pixels;
    if (m_framePixels > kMaxPixelsPerByte * static_cast<std::int64_t>(m_input.data.size())) {
        throw Error("truncated GIF data");
    }
    if (m_framePixels > kMaxFramePixels) {
        throw Error("the GIF's frames are too large");
    }
    return decodeRows(frame);
}

bool GifParser::decodeRows(IndexedFrame& frame) {
    frame.indices.assign(static_cast<std::size_t>(frame.width) * frame.height,
                         static_cast<std::uint8_t>(std::max(frame.control.transparentIndex, 0)));
    // Interlaced frames arrive in four passes; rows are kept in display order.
    static constexpr int kStart[] = {0, 4, 2, 1};
    static constexpr int kStep[] = {8, 8, 4, 2};
    const int passes = frame.interlaced ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = frame.interlaced ? kStart[pass] : 0;
        const int step = frame.interlaced ? kStep[pass] : 1;
        for (int y = start; y < frame.height; y += step) {
            std::uint8_t* row = frame.indices.data() + static_cast<std::size_t>(y) * frame.width;
            if (DGifGetLine(m_gif.get(), row, frame.width) == GIF_OK) {
                continue;
            }
            // A frame whose data ends early keeps the rows it has, as viewers show it.
            if (m_gif->Error == D_GIF_ERR_EOF_TOO_SOON) {
                skipImageData();
                return true;
            }
            if (m_gif->Error == D_GIF_ERR_IMAGE_DEFECT) {
                return false;
            }
            fail();
        }
    }
    return true;
}

void GifParser::skipImageData() {
    GifByteType* block = nullptr;
    int codeSize = 0;
    if (DGifGetCode(m_gif.get(), &codeSize, &block) == GIF_ERROR) {
        fail();
    }
    while (block) {
        if (DGifGetCodeNext(m_gif.get(), &block) == GIF_ERROR) {
            fail();
        }
    }
}

int bitsForPalette(std::size_t colours) {
    if (colours <= 2) {
        return 1;
    }
    return colours <= 16 ? 4 : 8;
}

void finishPicture(Picture& picture, std::int64_t dataSize) {
    // Some files state no screen size; the frames then define it.
    if (picture.screenWidth <= 0 || picture.screenHeight <= 0) {
        int width = 0;
        int height = 0;
        for (const IndexedFrame& frame : picture.frames) {
            width = std::max(width, frame.left + frame.width);
            height = std::max(height, frame.top + frame.height);
        }
        picture.screenWidth = width;
        picture.screenHeight = height;
    }
    checkDimensions(picture.screenWidth, picture.screenHeight);
    // A screen far larger than anything the frames could paint is a hostile header.
    const std::int64_t screenPixels = std::int64_t(picture.screenWidth) * picture.screenHeight;
    if (screenPixels > std::max(kMaxFreeScreenPixels, kMaxPixelsPerByte * dataSize)) {
        throw Error("the GIF's screen (" + std::to_string(picture.screenWidth) + " x " +
                    std::to_string(picture.screenHeight) + ") is too large for its data");
    }

    // The picture is the first frame as it first appears on a white screen; what it
    // leaves uncovered or transparent gets alpha 0.
    const IndexedFrame& first = picture.frames.front();
    picture.color =
        FastBitmap(picture.screenWidth, picture.screenHeight, FastBitmap::Uninitialized{});
    picture.color.fill(255, 255, 255);
    std::vector<std::uint8_t> opaque(
        static_cast<std::size_t>(picture.screenWidth) * picture.screenHeight, 0);
    drawIndexedFrame(first, picture.color, &opaque);
    if (std::find(opaque.begin(), opaque.end(), 0) != opaque.end()) {
        picture.alpha = std::move(opaque);
    }
    picture.palette = first.palette;
    picture.bitsPerPixel = bitsForPalette(first.palette.size());
}

} // namespace

Picture readGif(ByteView data) {
    return GifParser(data).parse();
}

} // namespace lumigraf::gif
