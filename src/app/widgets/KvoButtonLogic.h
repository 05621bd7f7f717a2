#pragma once

#include <QImage>

namespace lumigraf {

// The state of a TKvoButton: which of its four pictures it shows and the hover fade.
// The fade is driven by a 10 ms timer the view runs while timerRunning() holds; each
// tick draws a blend of the normal and hover pictures and moves alpha by 10, so a
// full fade takes 26 ticks and a fade reversed half-way starts from the alpha reached.
class KvoButtonLogic {
public:
    enum class Picture { Normal, Hover, Pressed, Disabled, Blend };

    // Ani: the hover picture fades in and out instead of switching at once.
    void setAni(bool ani) { m_ani = ani; }
    bool ani() const { return m_ani; }
    void setEnabled(bool enabled);
    bool enabled() const { return m_enabled; }

    void enter();
    void leave();
    void press();
    void release();
    void tick();

    bool timerRunning() const { return m_timer; }
    bool fadingIn() const { return m_fadingIn; }
    bool fadingOut() const { return m_fadingOut; }
    int alpha() const { return m_alpha; }
    Picture picture() const { return m_picture; }
    // The alpha the current Blend picture was drawn with.
    int blendAlpha() const { return m_blendAlpha; }

private:
    void stop();

    bool m_ani = false;
    bool m_enabled = true;
    bool m_timer = false;
    bool m_fadingIn = false;
    bool m_fadingOut = false;
    int m_alpha = 0;
    int m_blendAlpha = 0;
    Picture m_picture = Picture::Normal;
};

// One fade step's picture: per pixel and channel normal + floor(alpha * (hover - normal) / 256)
// through the blend table. Both pictures have one size; the result is 24-bit.
QImage blendPictures(const QImage& normal, const QImage& hover, int alpha);

} // namespace lumigraf
