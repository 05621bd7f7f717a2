/*
 * Shows a scrolling strip of thumbnails and passes clicks on it to the editor's model. The scroll
 * bar's value is the strip's offset in pixels: painting shifts the strip left by it, and stripX()
 * adds it back to mouse positions. A count of presses to ignore, which may be shared with the
 * canvas, decides whether a press is swallowed, and m_pressIgnored carries that decision to the
 * release.
 */
#include "StripBox.h"

#include "app/widgets/AccessibleRoles.h"
#include "editor/canvas/StripPainter.h"
#include "imagelist/view/BitmapImage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace lumigraf {

using namespace editor::canvas;

StripBox::StripBox(QWidget* parent, editor::EditorModel& model, const imagelist::ImageList& list,
                   QScrollBar& bar)
    : QWidget(parent), m_model(model), m_list(list), m_bar(bar) {
    setObjectName("file_samll_bmp");
    setAccessibleRole(*this, QAccessible::List);
    setAccessibleName("Pictures");
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(kStripBoxSize);
    connect(&m_bar, &QScrollBar::valueChanged, this, [this] { update(); });
    refresh();
}

void StripBox::refresh() {
    // Pixels that do not fit the box. Zero or less leaves a range of 0 to 0 and a disabled bar.
    const int overflow = stripWidth(m_list.EntryCount()) - kStripBoxSize.width();
    m_bar.setRange(0, std::max(0, overflow));
    m_bar.setPageStep(kStripBoxSize.width());
    m_bar.setSingleStep(kStripCellWidth);
    m_bar.setEnabled(overflow > 0);
    update();
}

void StripBox::wheel(QPoint cursor, int delta) {
    const int step = stripWheelStep(cursor, QRect(mapToGlobal(QPoint(0, 0)), size()), delta,
                                    m_bar.maximum(), m_list.EntryCount());
    if (step != 0) {
        m_bar.setValue(m_bar.value() + step);
    }
}

int StripBox::stripX(int boxX) const {
    return boxX + m_bar.value();
}

void StripBox::paintEvent(QPaintEvent*) {
    const int current = m_list.Selection().empty() ? -1 : m_list.Selection().front();
    const StripPaint paint = layoutStrip(-m_bar.value(), m_list.EntryCount(), current);
    const QImage buffer = paintStripBuffer(paint, [this](int index) {
        // An index outside the list gets a null image instead of a thumbnail.
        if (index < 0 || index >= m_list.EntryCount()) {
            return QImage();
        }
        // copy() gives the image pixels of its own, independent of what the view refers to.
        return imagelist::imageView(m_list.Thumbnails(index)).copy();
    });
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(kStripBackground));
    painter.drawImage(paint.bufferX, 0, buffer);
}

void StripBox::mousePressEvent(QMouseEvent* event) {
    m_pressIgnored = *m_ignorePresses > 0;
    if (m_pressIgnored) {
        // Each swallowed press uses up one of the count.
        --*m_ignorePresses;
        return;
    }
    m_model.stripPressed(stripX(event->position().toPoint().x()));
}

void StripBox::mouseReleaseEvent(QMouseEvent* event) {
    if (m_pressIgnored) {
        m_pressIgnored = false;
        return;
    }
    const QPoint at = event->position().toPoint();
    // A release outside the box counts where the press was.
    const int x = rect().contains(at) ? stripX(at.x()) : -1;
    if (m_model.stripReleased(x)) {
        emit pictureChosen();
    }
}

void StripBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // Whole cells: the division gives the picture's index, and a double click to the right of the
    // last picture does nothing.
    const int index = stripX(event->position().toPoint().x()) / kStripCellWidth;
    if (index >= m_list.EntryCount()) {
        return;
    }
    // As on the canvas: the double click that activated the text settings dialog is
    // swallowed; otherwise the full-screen view's closing click must not pick here.
    if (settingsDialogShowing && settingsDialogShowing() && *m_ignorePresses == 2) {
        *m_ignorePresses = 1;
        return;
    }
    *m_ignorePresses = 1;
    emit fullScreenRequested();
}

} // namespace lumigraf
