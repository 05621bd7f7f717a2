/*
 * Drives the splash window from a SplashFade: two timers and the mouse feed m_fade, and sync()
 * then copies its state to the window opacity and the timers. A call that changes m_fade has to be
 * followed by sync(), or the timers keep their old state.
 */
#include "Tlogo_flash.h"

#include "app/widgets/Skin.h"

namespace lumigraf {

namespace {
constexpr int StepMs = 30;
constexpr int HoldMs = 2000;
} // namespace

Tlogo_flash::Tlogo_flash(QWidget* parent) : QDialog(parent) {
    setObjectName("logo_flash");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_picture.setPicture(artwork("splash"));
    m_picture.setDraggable(false);
    setFixedSize(m_picture.size());
    // Transparent before the first show, so the picture does not appear at full opacity ahead of
    // the fade.
    setWindowOpacity(0.0);
    m_stepTimer.setInterval(StepMs);
    m_holdTimer.setInterval(HoldMs);
    connect(&m_stepTimer, &QTimer::timeout, this, [this] {
        m_fade.stepTick();
        sync();
    });
    connect(&m_holdTimer, &QTimer::timeout, this, [this] {
        m_fade.holdTick();
        sync();
    });
    connect(&m_picture, &BackgroundPicture::pressed, this, [this] {
        m_fade.press();
        sync();
    });
    connect(&m_picture, &BackgroundPicture::released, this, [this] {
        m_fade.release();
        sync();
    });
}

void Tlogo_flash::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_fade.show();
    sync();
}

void Tlogo_flash::sync() {
    const double opacity = m_fade.windowAlpha() / 255.0;
    if (opacity != windowOpacity()) {
        setWindowOpacity(opacity);
    }
    // QTimer::start restarts a running timer; only a timer just switched on starts.
    if (m_fade.stepTimerRunning() != m_stepTimer.isActive()) {
        m_fade.stepTimerRunning() ? m_stepTimer.start() : m_stepTimer.stop();
    }
    if (m_fade.holdTimerRunning() != m_holdTimer.isActive()) {
        m_fade.holdTimerRunning() ? m_holdTimer.start() : m_holdTimer.stop();
    }
    // By now both timers are stopped, since closing clears both of their flags; accept() then ends
    // the dialog.
    if (m_fade.closed()) {
        accept();
    }
}

} // namespace lumigraf
