#include "MouseWatch.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>

namespace lumigraf {

MouseWatch::MouseWatch(bool& leftButtonDown) : m_leftButtonDown(leftButtonDown) {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
    }
}

MouseWatch::~MouseWatch() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeEventFilter(this);
    }
}

bool MouseWatch::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        m_cursorPos = mouse->globalPosition().toPoint();
        if (mouse->button() != Qt::LeftButton) {
            break;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            m_leftButtonDown = false;
            break;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            m_leftButtonDown = true;
            // The window sees the press first and hands a copy to the widget below
            // the cursor, which may pass that same event on to its parents: only
            // the first widget counts.
            if (!watched->isWidgetType() ||
                (event == m_lastPress && mouse->timestamp() == m_lastPressStamp)) {
                break;
            }
            m_lastPress = event;
            m_lastPressStamp = mouse->timestamp();
            emit leftPressed(watched);
        }
        break;
    }
    case QEvent::Wheel:
        m_cursorPos = static_cast<QWheelEvent*>(event)->globalPosition().toPoint();
        break;
    default:
        break;
    }
    return false;
}

} // namespace lumigraf
