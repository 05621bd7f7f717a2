#pragma once

#include "platform/FastBitmap.h"

#include <QDialog>
#include <QImage>
#include <QPoint>

namespace lumigraf::imagelist {

// The current picture alone on a black screen: shrunk to fit when larger, never
// enlarged, drawn without filtering; a larger zoom than the screen could be panned
// by dragging. A double-click, a right-button press, Enter or Esc closes it.
class FullScreenView : public QDialog {
    Q_OBJECT

public:
    FullScreenView(const FastBitmap& picture, QWidget* parent = nullptr);
    // The zoom chosen when the view was laid out (1 or less).
    double zoom() const { return m_zoom; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QSize scaledSize() const;
    void clampPan();

    QImage m_picture;
    double m_zoom = 1.0;
    bool m_zoomFixed = false;
    QPoint m_pan;
    QPoint m_dragFrom;
};

} // namespace lumigraf::imagelist
