/*
 * Carries out a CanvasLayout: paintCanvasImage has paintCanvasBitmap copy or resample the work
 * bitmap onto a canvas-sized bitmap, converts that to a QImage and draws the overlay shapes on
 * top. The outlines go on last, after scaling, so their lines stay one pixel wide at any zoom.
 */
#include "CanvasPainter.h"

#include "platform/resample/Resample.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

namespace lumigraf::editor::canvas {
namespace {

void copyPart(const FastBitmap& from, FastBitmap& canvas, const CanvasLayout& layout) {
    const QRect& s = layout.source;
    from.drawPartTo(canvas, layout.target.x(), layout.target.y(), s.width(), s.height(), s.x(),
                    s.y());
}

} // namespace

FastBitmap paintCanvasBitmap(const FastBitmap& work, const CanvasLayout& layout) {
    FastBitmap canvas(kCanvasWidth, kCanvasHeight);
    // Having nothing to copy is no error: the caller still gets a bitmap of full canvas size, for
    // example when a fitted side rounded to 0.
    if (work.empty() || layout.displaySize.isEmpty() || layout.source.isEmpty()) {
        return canvas;
    }
    if (!layout.resampled) {
        copyPart(work, canvas, layout);
        return canvas;
    }
    // The whole picture is resampled before the cut, because source is given in displayed pixels.
    const FastBitmap display = resampled(work, layout.displaySize.width(),
                                         layout.displaySize.height(), ResampleFilter::Bilinear);
    copyPart(display, canvas, layout);
    return canvas;
}

void paintOverlay(QImage& canvas, const std::vector<OverlayShape>& shapes) {
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    for (const OverlayShape& shape : shapes) {
        const RectEdges& e = shape.edges;
        // Reversed edges are put in order here; shapes under one pixel in either direction are
        // skipped.
        const int left = std::min(e.left, e.right);
        const int right = std::max(e.left, e.right);
        const int top = std::min(e.top, e.bottom);
        const int bottom = std::max(e.top, e.bottom);
        if (right - left < 1 || bottom - top < 1) {
            continue;
        }
        // A one-pixel pen outlines a QRect one pixel beyond its width; the shape's right
        // and bottom edges are excluded.
        painter.setPen(QPen(shape.colour, 0, shape.dotted ? Qt::DotLine : Qt::SolidLine));
        // Edges 10 and 20 give a width of 9, whose outline covers columns 10 to 19.
        painter.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
    }
}

QImage paintCanvasImage(const FastBitmap& work, const CanvasLayout& layout,
                        const std::vector<OverlayShape>& overlay) {
    const FastBitmap bitmap = paintCanvasBitmap(work, layout);
    // The bitmap's blue, green, red rows are exactly this format's layout; the
    // conversion copies them out of the bitmap, which dies here.
    QImage image = QImage(bitmap.bits(), bitmap.width(), bitmap.height(),
                          static_cast<qsizetype>(bitmap.stride()), QImage::Format_BGR888)
                       .convertToFormat(QImage::Format_RGB32);
    if (!overlay.empty()) {
        paintOverlay(image, overlay);
    }
    return image;
}

} // namespace lumigraf::editor::canvas
