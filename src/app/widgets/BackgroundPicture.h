#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

namespace lumigraf {

// Top-left a dragged borderless window moves to so that the point grabbed at
// grabInWindow (window coordinates) stays under the cursor at cursorOnScreen.
QPoint windowTopLeftForDrag(QPoint cursorOnScreen, QPoint grabInWindow);

// The picture a borderless window is painted with. A press of any mouse button but
// the right one on it moves the window with the mouse until the release.
class BackgroundPicture : public QWidget {
    Q_OBJECT
public:
    explicit BackgroundPicture(QWidget* window);

    // Also sizes the control to the picture.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }
    // The progress dialog's background does not move its window.
    void setDraggable(bool draggable) { m_draggable = draggable; }

signals:
    // Any press on the picture, right button included (the splash counts clicks).
    void pressed(Qt::MouseButton button);
    void released(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
    bool m_draggable = true;
    bool m_dragging = false;
    QPoint m_grabOffset; // the press in window coordinates
};

} // namespace lumigraf
