#pragma once

#include "PictureButtonLogic.h"
#include "SpriteSheet.h"

#include <QImage>
#include <QWidget>

namespace lumigraf {

// A picture control with enter and leave signals. Without a picture it paints
// nothing, so the window's background shows through. Given a sheet row it becomes a
// picture button: it shows the row's cells as the mouse enters, leaves, presses and
// releases it, and emits triggered() on a release of the left or middle button.
class TKvoImage : public QWidget {
    Q_OBJECT
public:
    explicit TKvoImage(QWidget* parent);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }

    void setSheet(const SpriteSheet& sheet, int row);
    // Given a sheet row it is a button; without one, a picture.
    bool isButton() const { return m_row >= 0; }
    // The button's command run from a key or a menu: triggered(), then the normal cell.
    void invoke();
    // Shows the normal cell (the disabled one while disabled).
    void resetPicture();
    void setButtonEnabled(bool enabled);
    const PictureButtonLogic& logic() const { return m_logic; }

signals:
    void mouseEntered();
    void mouseLeft();
    void triggered();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void apply(const PictureButtonLogic::Outcome& outcome);

    QImage m_picture;
    SpriteSheet m_sheet;
    int m_row = -1;
    PictureButtonLogic m_logic;
};

PointerButton pointerButton(Qt::MouseButton button);

} // namespace lumigraf
