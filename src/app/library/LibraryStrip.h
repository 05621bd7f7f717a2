#pragma once

#include "editor/library/WatermarkLibrary.h"
#include "platform/FastBitmap.h"

#include <QWidget>

namespace lumigraf {

// paintbox4: the strip of thumbnails as the library's model holds it, with the
// selection mark blended over the selected picture. A press with any button but the
// right one selects, a double click chooses, the wheel scrolls a picture at a time.
class LibraryStrip : public QWidget {
    Q_OBJECT
public:
    LibraryStrip(QWidget* parent, editor::WatermarkLibrary& library);

    // Image6 and Image7: the mark and its mask.
    void setMark(const QImage& mark, const QImage& mask);
    // The model changed: takes its width and repaints.
    void refresh();
    const editor::WatermarkLibrary& library() const { return m_library; }
    // Picture i's 66 x 66 box in the strip.
    static QRect boxRect(int index);
    // The picture shown at x, or -1.
    int pictureAt(int x) const;

signals:
    void selectionChanged();
    void chosen();
    // A wheel turned over the strip by this many notches (positive toward the start).
    void wheelTurned(int notches);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    editor::WatermarkLibrary& m_library;
    FastBitmap m_mark;
    FastBitmap m_mask;
};

} // namespace lumigraf
