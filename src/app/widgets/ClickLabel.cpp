/*
 * Signals on the press itself, without waiting for the release or calling QLabel's handler.
 */
#include "ClickLabel.h"

#include <QMouseEvent>

namespace lumigraf {

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton) {
        emit pressed();
    }
}

} // namespace lumigraf
