#pragma once

#include "../PreviewModel.h"

#include <QTimer>
#include <QWidget>

namespace lumigraf::imagelist {

// The preview of the current picture (`Image1`): the picture on black, shrunk to fit
// when larger, centred; an animated GIF steps through its frames (`Timer_gif`),
// letterboxed. Hidden until a picture is loaded.
class PicturePreview : public QWidget {
    Q_OBJECT

public:
    explicit PicturePreview(PreviewModel& model, QWidget* parent = nullptr);

    // Call after the model loaded or dropped a picture: shows or hides the view and
    // starts the animation when the picture has one.
    void pictureChanged();
    // `Timer_gif` stops (before a new picture loads).
    void stopAnimation();
    bool animating() const { return m_timer.isActive(); }
    PreviewModel& model() { return m_model; }

signals:
    void doubleClicked();
    // The animation showed its next frame.
    void frameShown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void nextFrame();

    PreviewModel& m_model;
    QTimer m_timer; // `Timer_gif`
};

} // namespace lumigraf::imagelist
