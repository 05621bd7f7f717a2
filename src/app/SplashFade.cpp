/*
 * Runs the splash fade as a small state machine with no timers of its own: stepTick() moves the
 * alpha, holdTick() turns a hold into the fade-out, and a click cuts the fade-in or a hold short.
 * After show(), at most one of m_step and m_hold is set.
 */
#include "SplashFade.h"

namespace lumigraf {

void SplashFade::show() {
    m_step = true;
    m_hold = false;
    m_closed = false;
    m_pressSeen = false;
    m_windowAlpha = 0;
    SplashAlpha = 0;
    SplashFadingOut = 0;
}

void SplashFade::stepTick() {
    if (!m_step || m_closed) {
        return;
    }
    if (SplashAlpha > 255) {
        SplashAlpha = 255;
        m_step = false;
        m_hold = true;
    }
    m_windowAlpha = SplashAlpha & 0xFF;
    SplashAlpha += SplashFadingOut == 0 ? 15 : -10;
    if (SplashAlpha < 0) {
        m_step = false;
        m_hold = false;
        m_closed = true;
    }
}

void SplashFade::holdTick() {
    if (!m_hold || m_closed) {
        return;
    }
    SplashFadingOut = 1;
    m_hold = false;
    m_step = true;
}

void SplashFade::mouse() {
    if (m_closed) {
        return;
    }
    if (m_step && SplashFadingOut == 0) {
        // Exactly 255 does not pass the overshoot test in stepTick(), so after this click one hold
        // follows, not two.
        SplashAlpha = 255;
        m_step = false;
        m_hold = true;
        m_windowAlpha = 255;
    } else if (m_hold) {
        SplashFadingOut = 1;
        m_hold = false;
        m_step = true;
    }
}

void SplashFade::press() {
    m_pressSeen = true;
    mouse();
}

void SplashFade::release() {
    if (!m_pressSeen) {
        mouse();
    }
    m_pressSeen = false;
}

} // namespace lumigraf
