#pragma once

#include "KvoButtonLogic.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

namespace lumigraf {

// A window button (minimise, close) whose picture holds its four state images side
// by side: normal, hover, pressed, disabled. With Ani on, the hover image fades in
// and out in steps of 10 ms. Only the left button presses it.
class TKvoButton : public QWidget {
    Q_OBJECT
public:
    explicit TKvoButton(QWidget* parent);

    // Sizes the button to one state image and turns Ani on.
    void setPicture(const QImage& picture);
    void setAni(bool ani) { m_logic.setAni(ani); }
    const KvoButtonLogic& logic() const { return m_logic; }
    // What the button shows now.
    QImage shownPicture() const;
    // One fade step, as the 10 ms timer runs it.
    void fadeStep();

signals:
    void clicked();
    void mouseEntered();
    void mouseLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QImage state(int index) const;
    void sync();

    QImage m_picture;
    KvoButtonLogic m_logic;
    QTimer m_timer;
    bool m_pressed = false;
};

} // namespace lumigraf
