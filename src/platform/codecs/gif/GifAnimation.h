#pragma once

#include "../../Codec.h"
#include "../../Picture.h"
#include "../../WriteOptions.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumigraf {

// Most pixels an animation may compose to (frames times screen area): bounds both
// memory and time for a small file that claims a huge screen and many frames.
inline constexpr std::int64_t kMaxAnimationPixels = std::int64_t(1) << 30;

// Replays the frames of a GIF picture onto a true-colour canvas of its logical
// screen, one frame at a time, the way the animated output path shows them:
// - the canvas starts white;
// - frames with no width or height are skipped;
// - when the previous frame's control says "restore to background" (disposal 2) the
//   whole canvas is cleared to white before the next frame; the first frame's own
//   control counts as the previous one for the first frame;
// - other disposals leave the canvas as it is, so frames accumulate;
// - each frame is drawn at its position, clipped to the screen, without its
//   transparent pixels.
// The canvas holds colours rather than indices, so frames with different palettes
// never recolour what earlier frames left behind.
class FrameComposer {
public:
    // Throws Error when the screen or the total work is too large.
    explicit FrameComposer(const Picture& gif);

    // Composes the next drawable frame; false when none is left.
    bool next();
    const FastBitmap& canvas() const { return m_canvas; }
    // The control of the frame composed last.
    const FrameControl& control() const { return m_control; }

private:
    const Picture& m_gif;
    std::size_t m_next = 0;
    const FrameControl* m_previous = nullptr;
    FrameControl m_control;
    FastBitmap m_canvas;
};

// All composed frames at once (see FrameComposer), each with its frame's control.
std::vector<AnimationFrame> composeFrames(const Picture& gif);

// Draws one frame onto the canvas at its position, clipped, leaving the canvas
// where the frame is transparent. `opaque`, when given (canvas width * height
// bytes), gets 255 where the frame covered the canvas with an opaque pixel.
void drawIndexedFrame(const IndexedFrame& frame, FastBitmap& canvas,
                      std::vector<std::uint8_t>* opaque = nullptr);

// Writes frames of the screen's size as a GIF looping loopCount times (0: forever,
// -1: no looping extension, played once): each frame is
// reduced by `method` to its own local palette and gets its control's delay and
// disposal, or a delay of 1 (1/100 s) when it had no control. A frame's
// transparent index is not carried over: the frame was recoloured, so that index
// would name an unrelated colour of the new palette and punch holes into it.
void encodeAnimatedGif(const std::vector<AnimationFrame>& frames, int screenWidth, int screenHeight,
                       PaletteMethod method, Bytes& out, int loopCount = 0);

} // namespace lumigraf
