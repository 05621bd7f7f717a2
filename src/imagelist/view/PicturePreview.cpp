/*
 * Paints the preview from PreviewModel and drives its animation with a single-shot timer.
 * pictureChanged() starts the timer for an animated picture, and nextFrame() steps the model and
 * starts it again with the new frame's delay. The running timer also tells paintEvent() to draw an
 * animation frame instead of the still picture.
 */
#include "PicturePreview.h"

#include "../PreviewRules.h"
#include "BitmapImage.h"

#include <QMouseEvent>
#include <QPainter>

namespace lumigraf::imagelist {

PicturePreview::PicturePreview(PreviewModel& model, QWidget* parent)
    : QWidget(parent), m_model(model) {
    setFixedSize(kPreviewWidth, kPreviewHeight);
    // Qt then skips clearing the background, so paintEvent() must cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &PicturePreview::nextFrame);
    hide();
}

void PicturePreview::pictureChanged() {
    m_timer.stop();
    setVisible(m_model.visible());
    if (m_model.animated()) {
        m_timer.start(m_model.frameDelay());
    }
    update();
}

void PicturePreview::stopAnimation() {
    m_timer.stop();
}

void PicturePreview::nextFrame() {
    m_model.tick();
    if (m_model.animated()) {
        m_timer.start(m_model.frameDelay());
    }
    update();
    emit frameShown();
}

void PicturePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_timer.isActive()) {
        const FastBitmap frame = m_model.letterboxedFrame(width(), height());
        painter.drawImage(0, 0, imageView(frame));
        return;
    }
    painter.fillRect(rect(), Qt::black);
    const FastBitmap& shown = m_model.shown();
    if (!shown.empty()) {
        // Centres the picture: 60 pixels wide in a widget of 100, it starts at 20.
        painter.drawImage((width() - shown.width()) / 2, (height() - shown.height()) / 2,
                          imageView(shown));
    }
}

void PicturePreview::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
    }
}

} // namespace lumigraf::imagelist
