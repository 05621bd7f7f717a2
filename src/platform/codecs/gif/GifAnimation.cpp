/*
 * Paints palette-indexed GIF frames onto a BGR canvas and replays a whole animation with them.
 * FrameComposer keeps one canvas across calls to next(), which applies the disposal of the frame
 * before, then draws the new one through drawIndexedFrame. composeFrames runs that loop to the end
 * and collects each state of the canvas.
 */
#include "GifAnimation.h"

#include "../../Error.h"
#include "../../Limits.h"

#include <algorithm>
#include <string>

namespace lumigraf {

namespace {

bool drawable(const IndexedFrame& frame) {
    return frame.width > 0 && frame.height > 0;
}

} // namespace

void drawIndexedFrame(const IndexedFrame& frame, FastBitmap& canvas,
                      std::vector<std::uint8_t>* opaque) {
    // A frame whose index count does not match its rectangle is left undrawn, since the loops
    // below would read past its indices.
    if (!drawable(frame) ||
        frame.indices.size() != static_cast<std::size_t>(frame.width) * frame.height) {
        return;
    }
    // The rectangle is clipped in canvas coordinates. A frame at left -3, 10 wide, on a canvas 5
    // wide covers x 0 to 4 and reads source columns 3 to 7. A frame wholly outside gives empty
    // loops.
    const int x0 = std::max(frame.left, 0);
    const int y0 = std::max(frame.top, 0);
    const int x1 = std::min(frame.left + frame.width, canvas.width());
    const int y1 = std::min(frame.top + frame.height, canvas.height());
    // A value of -1 never equals an index, so such a frame is drawn without gaps.
    const int transparent = frame.control.transparentIndex;
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* src =
            frame.indices.data() + static_cast<std::size_t>(y - frame.top) * frame.width;
        std::uint8_t* dst = canvas.row(y);
        for (int x = x0; x < x1; ++x) {
            const int index = src[x - frame.left];
            if (index == transparent) {
                continue;
            }
            // Indices past the end of the palette show black, as most viewers do.
            const Rgb colour = static_cast<std::size_t>(index) < frame.palette.size()
                                   ? frame.palette[static_cast<std::size_t>(index)]
                                   : Rgb{};
            dst[3 * x] = colour.b;
            dst[3 * x + 1] = colour.g;
            dst[3 * x + 2] = colour.r;
            if (opaque) {
                (*opaque)[static_cast<std::size_t>(y) * canvas.width() + x] = 255;
            }
        }
    }
}

// The composer keeps a reference to the picture and a pointer into its frames, so the picture must
// outlive it and its frame list must not change.
FrameComposer::FrameComposer(const Picture& gif) : m_gif(gif) {
    checkDimensions(gif.screenWidth, gif.screenHeight);
    const auto count = std::count_if(gif.frames.begin(), gif.frames.end(), drawable);
    const std::int64_t area = std::int64_t(gif.screenWidth) * gif.screenHeight;
    // Only drawable frames count towards the limit of 2^30 pixels: a 1000 x 1000 screen allows
    // 1073 of them.
    if (count * area > kMaxAnimationPixels) {
        throw Error("the animation is too large (" + std::to_string(count) + " frames of " +
                    std::to_string(gif.screenWidth) + " x " + std::to_string(gif.screenHeight) +
                    " pixels)");
    }
    m_canvas = FastBitmap(gif.screenWidth, gif.screenHeight, FastBitmap::Uninitialized{});
    m_canvas.fill(255, 255, 255);
    if (!gif.frames.empty()) {
        m_previous = &gif.frames.front().control;
    }
}

bool FrameComposer::next() {
    while (m_next < m_gif.frames.size()) {
        const IndexedFrame& frame = m_gif.frames[m_next++];
        if (!drawable(frame)) {
            continue;
        }
        // Disposal is put off until the next drawable frame, so canvas() still shows the last
        // composed frame between calls. Skipped frames do not change m_previous.
        if (m_previous && m_previous->present && m_previous->disposal == 2) {
            m_canvas.fill(255, 255, 255);
        }
        m_previous = &frame.control;
        drawIndexedFrame(frame, m_canvas);
        m_control = frame.control;
        return true;
    }
    return false;
}

std::vector<AnimationFrame> composeFrames(const Picture& gif) {
    std::vector<AnimationFrame> frames;
    FrameComposer composer(gif);
    while (composer.next()) {
        frames.push_back({composer.canvas(), composer.control()});
    }
    return frames;
}

} // namespace lumigraf
