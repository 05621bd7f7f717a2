/*
 * Strips a window's frame, pins its size and works out where it goes on screen. The two QWidget
 * functions gather the geometry and leave the sums to the two pure ones. Both read the window's
 * current size, so set that before centring.
 */
#include "Borderless.h"

#include "WindowShape.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace lumigraf {

void makeBorderless(QWidget& window, QSize size) {
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setFixedSize(size);
    window.setMask(roundedWindowRegion(size));
}

QPoint centredOnScreen(QSize screen, QSize window) {
    return {screen.width() / 2 - window.width() / 2, screen.height() / 2 - window.height() / 2};
}

QPoint centredOver(QRect caller, QSize window) {
    return {caller.left() + caller.width() / 2 - window.width() / 2,
            caller.top() + caller.height() / 2 - window.height() / 2};
}

void centreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect area = screen->geometry();
    // The area's corner is added because a second screen need not start at 0, 0.
    window.move(area.topLeft() + centredOnScreen(area.size(), window.size()));
}

void centreOver(QWidget& window, const QWidget& caller) {
    window.move(centredOver(caller.frameGeometry(), window.size()));
}

} // namespace lumigraf
