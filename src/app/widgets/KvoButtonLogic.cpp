/*
 * Holds a button's picture and hover fade as plain state, with no clock of its own. The mouse
 * methods choose a picture or set a fade direction and m_timer; the owner then calls tick() while
 * that flag holds and draws from picture() and blendAlpha(). blendPictures() mixes the image for a
 * Blend step.
 */
#include "KvoButtonLogic.h"

#include "platform/BlendTable.h"

#include <algorithm>

namespace lumigraf {

void KvoButtonLogic::setEnabled(bool enabled) {
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    // An unfinished fade has to end here, or its next tick would replace the disabled picture with
    // a blend.
    stop();
    m_alpha = 0;
    m_picture = enabled ? Picture::Normal : Picture::Disabled;
}

void KvoButtonLogic::stop() {
    m_timer = false;
    m_fadingIn = false;
    m_fadingOut = false;
}

void KvoButtonLogic::enter() {
    if (!m_enabled) {
        return;
    }
    if (m_ani) {
        m_fadingIn = true;
        m_fadingOut = false;
        m_timer = true;
    } else {
        m_picture = Picture::Hover;
    }
}

void KvoButtonLogic::leave() {
    if (!m_enabled) {
        return;
    }
    if (m_ani) {
        m_fadingOut = true;
        m_fadingIn = false;
        m_timer = true;
    } else {
        m_picture = Picture::Normal;
    }
}

void KvoButtonLogic::press() {
    if (!m_enabled) {
        return;
    }
    stop();
    // Full hover strength, so a leave that follows fades out from 255 and not from a half-finished
    // fade.
    m_alpha = 255;
    m_picture = Picture::Pressed;
}

void KvoButtonLogic::release() {
    if (!m_enabled) {
        return;
    }
    stop();
    m_picture = Picture::Hover;
}

void KvoButtonLogic::tick() {
    if (!m_timer) {
        return;
    }
    if (m_fadingIn || m_fadingOut) {
        m_picture = Picture::Blend;
        // The blend uses alpha from before the step. Fading in from 0, tick 1 blends at 0 and tick
        // 25 at 240; tick 26 takes alpha from 250 to 260, so it is set to 255 and the plain hover
        // picture is shown instead.
        m_blendAlpha = m_alpha;
        m_alpha += m_fadingIn ? 10 : -10;
    }
    if (m_alpha > 255 || m_alpha < 0) {
        if (m_fadingIn) {
            m_alpha = 255;
            m_picture = Picture::Hover;
        } else if (m_fadingOut) {
            m_alpha = 0;
            m_picture = Picture::Normal;
        }
        stop();
    }
}

QImage blendPictures(const QImage& normal, const QImage& hover, int alpha) {
    const QImage n = normal.convertToFormat(QImage::Format_RGB888);
    const QImage h = hover.convertToFormat(QImage::Format_RGB888);
    QImage out = n;
    const BlendTable& table = BlendTable::instance();
    const int a = std::clamp(alpha, 0, 255);
    // Counts channel bytes, three per pixel, leaving row padding alone.
    const int width = std::min(n.width(), h.width()) * 3;
    const int height = std::min(n.height(), h.height());
    for (int y = 0; y < height; ++y) {
        const uchar* from = n.constScanLine(y);
        const uchar* to = h.constScanLine(y);
        uchar* row = out.scanLine(y);
        for (int i = 0; i < width; ++i) {
            row[i] = static_cast<uchar>(from[i] + table.at(a, to[i] - from[i]));
        }
    }
    return out;
}

} // namespace lumigraf
