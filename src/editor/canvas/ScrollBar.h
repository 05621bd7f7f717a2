#pragma once

#include <algorithm>

namespace lumigraf::editor::canvas {

// The state of one of the canvas's scroll bars. The window's scroll bar widget shows
// it; the canvas rules read and write only this.
struct ScrollBar {
    bool enabled = false;
    int maximum = 0;
    int position = 0;

    // A bar that scrolls nothing is disabled at position 0, so that a stale position
    // cannot shift a picture that now fits the canvas.
    void setRange(bool enable, int max) {
        enabled = enable && max > 0;
        maximum = enabled ? max : 0;
        position = std::clamp(position, 0, maximum);
    }
    void setPosition(int value) { position = std::clamp(value, 0, maximum); }
    void disable() { setRange(false, 0); }

    friend bool operator==(const ScrollBar&, const ScrollBar&) = default;
};

} // namespace lumigraf::editor::canvas
