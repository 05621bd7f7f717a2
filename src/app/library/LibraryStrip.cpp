/*
 * Paints a row of pictures from a bitmap the library model holds, and turns mouse input into model
 * calls and signals. The widget keeps no selection or picture count of its own: painting, hit
 * testing and sizing read them from the model each time. After the number of pictures changes,
 * refresh() must run so that the width follows.
 */
#include "LibraryStrip.h"

#include "LibraryStripAccessible.h"
#include "editor/library/SelectionMark.h"
#include "editor/library/StripGeometry.h"
#include "imagelist/view/BitmapImage.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cstdint>

namespace lumigraf {

namespace geo = editor::StripGeometry;

namespace {

// Copies an image into a FastBitmap with red and blue swapped: QImage's RGB888 stores red first,
// the bitmap blue first. A pixel 10, 20, 30 is written as 30, 20, 10.
FastBitmap bitmapOf(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    FastBitmap bitmap(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* from = rgb.constScanLine(y);
        std::uint8_t* to = bitmap.row(y);
        for (int x = 0; x < rgb.width(); ++x) {
            to[3 * x] = from[3 * x + 2];
            to[3 * x + 1] = from[3 * x + 1];
            to[3 * x + 2] = from[3 * x];
        }
    }
    return bitmap;
}

} // namespace

LibraryStrip::LibraryStrip(QWidget* parent, editor::WatermarkLibrary& library)
    : QWidget(parent), m_library(library) {
    installLibraryStripAccessible();
    setObjectName("paintbox4");
    setAccessibleName("Vudizivod pictures");
    // Qt no longer clears the background, so paintEvent has to fill the whole exposed rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    refresh();
}

void LibraryStrip::setMark(const QImage& mark, const QImage& mask) {
    m_mark = bitmapOf(mark);
    m_mask = bitmapOf(mask);
    update();
}

void LibraryStrip::refresh() {
    resize(geo::paintWidth(m_library.count()), geo::Height);
    update();
}

QRect LibraryStrip::boxRect(int index) {
    return QRect(geo::boxLeft(index), geo::BoxTop, geo::BoxSide, geo::BoxSide);
}

int LibraryStrip::pictureAt(int x) const {
    const int index = (x - geo::BoxLeft) / geo::CellWidth;
    // The test on x is needed because integer division rounds toward zero: one pixel left of
    // BoxLeft would otherwise give index 0 instead of -1.
    return x >= geo::BoxLeft && index < m_library.count() ? index : -1;
}

void LibraryStrip::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    const FastBitmap& strip = m_library.StripBitmap();
    // Only the part shown is copied: a long strip repaints once per drawn picture.
    const QRect part = event->rect() & QRect(0, 0, strip.width(), strip.height());
    if (m_library.count() == 0 || part.isEmpty()) {
        return;
    }
    // The pixels may start uninitialized, since part lies inside the strip and the copy covers
    // them all.
    FastBitmap shown(part.width(), part.height(), FastBitmap::Uninitialized{});
    strip.drawPartTo(shown, 0, 0, part.width(), part.height(), part.x(), part.y());
    if (m_library.hasSelection()) {
        // The mark is placed relative to the copied part, so its position is negative when it
        // begins left of or above that part.
        editor::blendSelectionMark(shown, geo::boxLeft(m_library.SelectedIndex()) - part.x(),
                                   geo::BoxTop - part.y(), m_mark, m_mask);
    }
    painter.drawImage(part.topLeft(), imagelist::imageView(shown));
}

void LibraryStrip::mousePressEvent(QMouseEvent* event) {
    if (!m_library.takesMouse() || event->button() == Qt::RightButton) {
        return;
    }
    if (m_library.pressAt(qRound(event->position().x()))) {
        update();
        emit selectionChanged();
    }
}

void LibraryStrip::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!m_library.takesMouse() || event->button() == Qt::RightButton) {
        return;
    }
    emit chosen();
}

void LibraryStrip::wheelEvent(QWheelEvent* event) {
    // Accepted even when nothing is emitted, so the surrounding scroll area does not scroll by its
    // own step.
    event->accept();
    // One wheel notch is 120 units: -240 gives -2, while a fine movement of 60 gives 0 and is
    // dropped.
    const int notches = event->angleDelta().y() / 120;
    if (m_library.takesMouse() && notches != 0) {
        emit wheelTurned(notches);
    }
}

} // namespace lumigraf
