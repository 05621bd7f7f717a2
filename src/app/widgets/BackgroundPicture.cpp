#include "BackgroundPicture.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace lumigraf {

QPoint windowTopLeftForDrag(QPoint cursorOnScreen, QPoint grabInWindow) {
    return cursorOnScreen - grabInWindow;
}

BackgroundPicture::BackgroundPicture(QWidget* window) : QWidget(window) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BackgroundPicture::setPicture(const QImage& picture) {
    m_picture = picture;
    resize(picture.size());
    update();
}

void BackgroundPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

void BackgroundPicture::mousePressEvent(QMouseEvent* event) {
    emit pressed(event->button());
    if (!m_draggable || event->button() == Qt::RightButton) {
        return;
    }
    // The program moves the window itself rather than hand the move to the window
    // system: that hand-over starts from the window's cached screen position, which
    // can be stale (still 0, 0) after a window manager placed the window, and the
    // window then jumps by that much. Where in the window the press fell comes from
    // the event alone for the same reason.
    m_dragging = true;
    m_grabOffset = mapTo(window(), event->position().toPoint());
}

void BackgroundPicture::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) {
        return;
    }
    const QPoint topLeft = windowTopLeftForDrag(event->globalPosition().toPoint(), m_grabOffset);
    // The window's own position rather than its frame's, which is worked out from
    // the same cached geometry.
    QWidget* top = window();
    if (QWindow* handle = top->windowHandle()) {
        handle->setPosition(topLeft);
    } else {
        top->move(topLeft);
    }
}

void BackgroundPicture::mouseReleaseEvent(QMouseEvent* event) {
    m_dragging = false;
    emit released(event->button());
}

} // namespace lumigraf
