#include "StripPainter.h"

#include <QPainter>

namespace lumigraf::editor::canvas {

QImage paintStripBuffer(const StripPaint& paint, const ThumbnailSource& thumbnail) {
    QImage buffer(paint.buffer, QImage::Format_RGB32);
    buffer.fill(QColor(kStripBackground));
    QPainter painter(&buffer);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(kStripPen));
    painter.setBrush(QColor(kStripHighlight));
    for (const StripCell& cell : paint.cells) {
        if (cell.current) {
            // The pen outlines one pixel beyond a QRect's width; the highlight's right
            // and bottom edges are excluded.
            const RectEdges& h = cell.highlight;
            painter.drawRect(QRect(h.left, h.top, h.right - h.left - 1, h.bottom - h.top - 1));
        }
        const QImage picture = thumbnail ? thumbnail(cell.index) : QImage();
        if (!picture.isNull()) {
            painter.drawImage(cell.thumbnail, picture);
        }
    }
    return buffer;
}

} // namespace lumigraf::editor::canvas
