/*
 * Shows one picture on a black, frameless, maximized dialog, shrunk to fit but not enlarged. The
 * first usable resize fixes the zoom; scaledSize() then feeds both the pan limits and the
 * painting. Dragging with the left button changes m_pan, which matters only where the scaled
 * picture exceeds the window. Return, Enter, Escape, a right click or a double click closes it.
 */
#include "FullScreenView.h"

#include "BitmapImage.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace lumigraf::imagelist {

// imageView only borrows the bitmap's pixels; copy() gives the dialog its own, so the caller's
// bitmap may go away.
FullScreenView::FullScreenView(const FastBitmap& picture, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), m_picture(imageView(picture).copy()) {
    setModal(true);
    // Qt then does not clear the background, so paintEvent must cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    if (const QScreen* screen = parent ? parent->screen() : QWidget::screen()) {
        setGeometry(screen->geometry());
    }
    setWindowState(Qt::WindowMaximized);
}

void FullScreenView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    setFocus();
}

void FullScreenView::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The fit is decided once, when the view is first laid out; then it stays fixed.
    if (!m_zoomFixed && !m_picture.isNull() && width() > 0 && height() > 0) {
        // A 3000 x 2000 picture in a 1920 x 1080 window gets min(1, 0.64, 0.54) = 0.54.
        m_zoom = std::min({1.0, static_cast<double>(width()) / m_picture.width(),
                           static_cast<double>(height()) / m_picture.height()});
        m_zoomFixed = true;
    }
    // Needed even when the zoom stays, since a new window size changes the pan limits.
    clampPan();
}

QSize FullScreenView::scaledSize() const {
    // At least one pixel each way, so a very narrow picture does not vanish when shrunk.
    return QSize(std::max(1, static_cast<int>(m_picture.width() * m_zoom)),
                 std::max(1, static_cast<int>(m_picture.height() * m_zoom)));
}

void FullScreenView::clampPan() {
    const QSize size = scaledSize();
    // Where the picture fits, the spare is 0 and the pan is pinned to 0.
    const int spareX = std::max(0, size.width() - width());
    const int spareY = std::max(0, size.height() - height());
    m_pan.setX(std::clamp(m_pan.x(), 0, spareX));
    m_pan.setY(std::clamp(m_pan.y(), 0, spareY));
}

void FullScreenView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_picture.isNull()) {
        return;
    }
    const QSize size = scaledSize();
    // Each axis is decided separately: centred when smaller than the window, otherwise shifted by
    // the pan.
    const int x = size.width() < width() ? (width() - size.width()) / 2 : -m_pan.x();
    const int y = size.height() < height() ? (height() - size.height()) / 2 : -m_pan.y();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(QPoint(x, y), size), m_picture);
}

void FullScreenView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // QDialog would reject on Escape; handling it here gives every way of closing the same result.
    case Qt::Key_Escape:
        accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void FullScreenView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        accept();
        return;
    }
    // Stores cursor plus pan, so the picture follows the cursor: pressing at 500 with pan 100
    // stores 600, and moving to 450 makes the pan 150.
    m_dragFrom = event->position().toPoint() + m_pan;
}

void FullScreenView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons().testFlag(Qt::LeftButton)) {
        m_pan = m_dragFrom - event->position().toPoint();
        clampPan();
        update();
    }
}

void FullScreenView::mouseDoubleClickEvent(QMouseEvent*) {
    accept();
}

} // namespace lumigraf::imagelist
