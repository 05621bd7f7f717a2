#pragma once

#include <cstdint>

namespace lumigraf {

// The splash window's fade: a 30 ms step timer and a 2000 ms hold timer, run by the
// view while stepTimerRunning() / holdTimerRunning() hold. Fading in adds 15 per
// step and fading out takes 10; the counter overshoots to 270 on the step that shows
// full opacity, so a splash left alone holds twice before it fades out.
class SplashFade {
public:
    void show();
    void stepTick();
    void holdTick();
    // A mouse button pressed or released on the picture. A click is one press and
    // one release and acts once: the release acts only when its press was not seen.
    void press();
    void release();

    std::int32_t SplashAlpha = 0;
    std::uint8_t SplashFadingOut = 0;

    bool stepTimerRunning() const { return m_step; }
    bool holdTimerRunning() const { return m_hold; }
    // The opacity last given to the window, 0..255.
    int windowAlpha() const { return m_windowAlpha; }
    bool closed() const { return m_closed; }

private:
    void mouse();

    bool m_step = false;
    bool m_hold = false;
    bool m_closed = false;
    bool m_pressSeen = false;
    int m_windowAlpha = 0;
};

} // namespace lumigraf
