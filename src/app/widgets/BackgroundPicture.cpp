#include "BackgroundPicture.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace lumigraf {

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
    QWidget* top = window();
    if (QWindow* handle = top->windowHandle(); handle && handle->startSystemMove()) {
        return;
    }
    m_dragging = true;
    m_grabOffset = event->globalPosition().toPoint() - top->pos();
}

void BackgroundPicture::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging) {
        window()->move(event->globalPosition().toPoint() - m_grabOffset);
    }
}

void BackgroundPicture::mouseReleaseEvent(QMouseEvent* event) {
    m_dragging = false;
    emit released(event->button());
}

} // namespace lumigraf
