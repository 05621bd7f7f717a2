/*
 * Paints one picture and, with a sheet row of 0 or more, behaves as a button. Mouse events go to
 * m_logic, and apply() turns the Outcome it returns into a new cell and a triggered() signal. With
 * a negative row the mouse only causes mouseEntered() and mouseLeft(). setSheet() sizes the widget
 * but draws no cell, which waits for resetPicture() or a later event.
 */
#include "TKvoImage.h"

#include "PictureButtonAccessible.h"

#include <QMouseEvent>
#include <QPainter>

namespace lumigraf {

PointerButton pointerButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return PointerButton::Left;
    case Qt::MiddleButton:
        return PointerButton::Middle;
    case Qt::RightButton:
        return PointerButton::Right;
    default:
        return PointerButton::Other;
    }
}

TKvoImage::TKvoImage(QWidget* parent) : QWidget(parent) {
    installPictureButtonAccessible();
}

void TKvoImage::setPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

void TKvoImage::setSheet(const SpriteSheet& sheet, int row) {
    m_sheet = sheet;
    m_row = row;
    resize(sheet.cellSize());
}

void TKvoImage::apply(const PictureButtonLogic::Outcome& outcome) {
    if (outcome.show && m_row >= 0) {
        setPicture(m_sheet.cell(static_cast<int>(*outcome.show), m_row));
    }
    // Comes after the picture change, so a directly connected handler finds the new cell already
    // set.
    if (outcome.command) {
        emit triggered();
    }
}

void TKvoImage::invoke() {
    const auto outcome = m_logic.invoke();
    if (outcome.command) {
        // The reverse of apply(): the command goes first, so the normal cell replaces whatever a
        // directly connected handler left showing.
        emit triggered();
    }
    if (outcome.show && m_row >= 0) {
        setPicture(m_sheet.cell(static_cast<int>(*outcome.show), m_row));
    }
}

void TKvoImage::resetPicture() {
    apply(m_logic.reset());
}

void TKvoImage::setButtonEnabled(bool enabled) {
    // Switches the logic alone, so hover signals still go out while the button is off.
    apply(m_logic.setEnabled(enabled));
}

void TKvoImage::paintEvent(QPaintEvent*) {
    if (m_picture.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

void TKvoImage::enterEvent(QEnterEvent*) {
    if (m_row >= 0) {
        apply(m_logic.enter());
    }
    emit mouseEntered();
}

void TKvoImage::leaveEvent(QEvent*) {
    if (m_row >= 0) {
        apply(m_logic.leave());
    }
    emit mouseLeft();
}

void TKvoImage::mousePressEvent(QMouseEvent* event) {
    if (m_row >= 0) {
        apply(m_logic.press(pointerButton(event->button())));
    }
}

void TKvoImage::mouseReleaseEvent(QMouseEvent* event) {
    if (m_row >= 0) {
        apply(m_logic.release(pointerButton(event->button())));
    }
}

} // namespace lumigraf
