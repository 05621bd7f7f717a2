/*
 * Draws a four-state button and passes its mouse events to m_logic, which decides what to show. A
 * handler changes the logic first and then calls sync(), which starts or stops the QTimer to match
 * the logic's flag and asks for a repaint. During a fade the timer runs fadeStep(), which ticks
 * the logic and syncs again, so the last step stops the timer.
 */
#include "TKvoButton.h"

#include "PictureButtonAccessible.h"

#include <QMouseEvent>
#include <QPainter>

namespace lumigraf {

namespace {
constexpr int FadeIntervalMs = 10;
constexpr QSize DefaultSize(105, 105);
} // namespace

TKvoButton::TKvoButton(QWidget* parent) : QWidget(parent) {
    installPictureButtonAccessible();
    resize(DefaultSize);
    m_timer.setInterval(FadeIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &TKvoButton::fadeStep);
}

void TKvoButton::setPicture(const QImage& picture) {
    // Drops any alpha channel, so the plain states paint as opaque as the 24-bit blends.
    m_picture = picture.convertToFormat(QImage::Format_RGB888);
    resize(picture.width() / 4, picture.height());
    m_logic.setAni(true);
    update();
}

QImage TKvoButton::state(int index) const {
    // A strip 420 pixels wide gives states of 105, and state 2 is copied from x = 210.
    const int w = m_picture.width() / 4;
    return m_picture.copy(index * w, 0, w, m_picture.height());
}

QImage TKvoButton::shownPicture() const {
    switch (m_logic.picture()) {
    case KvoButtonLogic::Picture::Normal:
        return state(0);
    case KvoButtonLogic::Picture::Hover:
        return state(1);
    case KvoButtonLogic::Picture::Pressed:
        return state(2);
    case KvoButtonLogic::Picture::Disabled:
        return state(3);
    case KvoButtonLogic::Picture::Blend:
        return blendPictures(state(0), state(1), m_logic.blendAlpha());
    }
    return {};
}

void TKvoButton::sync() {
    // A timer already running is left alone: start() would begin its interval again and delay the
    // next step.
    if (m_logic.timerRunning() && !m_timer.isActive()) {
        m_timer.start();
    } else if (!m_logic.timerRunning()) {
        m_timer.stop();
    }
    update();
}

void TKvoButton::fadeStep() {
    m_logic.tick();
    sync();
}

void TKvoButton::paintEvent(QPaintEvent*) {
    if (m_picture.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, shownPicture());
}

void TKvoButton::enterEvent(QEnterEvent*) {
    m_logic.enter();
    sync();
    emit mouseEntered();
}

void TKvoButton::leaveEvent(QEvent*) {
    m_logic.leave();
    sync();
    emit mouseLeft();
}

void TKvoButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    m_pressed = true;
    m_logic.press();
    sync();
}

void TKvoButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressed) {
        return;
    }
    m_pressed = false;
    m_logic.release();
    sync();
    // Qt sends the release here even when the cursor has left the button, so letting go outside
    // cancels the click.
    if (rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

void TKvoButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // Disabling a parent widget arrives here too, as isEnabled() takes the parents into
        // account.
        m_logic.setEnabled(isEnabled());
        sync();
    }
    QWidget::changeEvent(event);
}

} // namespace lumigraf
