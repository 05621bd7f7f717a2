/*
 * Draws rows of marks twice, over a light and a dark photograph, so that they can be compared on
 * both. contactSheet takes the column count from the longest row, sizes the sheet from it, writes
 * the headings and row labels, then calls drawBand for each photograph. drawBand lays the
 * photograph down first and centres the shrunken marks in square cells over it, using the same row
 * height as the labels.
 */
#include "ContactSheet.h"

#include "Paint.h"

#include <QPainter>
#include <algorithm>

namespace watermarkgen {
namespace {

constexpr int kCell = 104;
constexpr int kFit = 92;
constexpr int kLabel = 150;
constexpr int kHeader = 44;
constexpr int kGap = 8;

// The photograph scaled to cover the box and cut to it.
QImage covering(const QImage& photo, QSize box) {
    // The side that would otherwise fall short sets the scale. A 3000 by 2000 photograph in a 640
    // by 208 box is scaled to 640 by 427, then loses 109 rows at the top and the rest below.
    const bool wider = double(photo.width()) / photo.height() > double(box.width()) / box.height();
    const QImage scaled = wider ? photo.scaledToHeight(box.height(), Qt::SmoothTransformation)
                                : photo.scaledToWidth(box.width(), Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - box.width()) / 2, (scaled.height() - box.height()) / 2,
                       box.width(), box.height());
}

// The mark shrunk so that its longer side is kFit.
QImage thumbnail(const QImage& image) {
    // A 660 by 220 mark becomes 92 by 31. The cell of 104 leaves 6 units on each side of the
    // longer side.
    return image.width() >= image.height() ? image.scaledToWidth(kFit, Qt::SmoothTransformation)
                                           : image.scaledToHeight(kFit, Qt::SmoothTransformation);
}

void drawBand(QPainter& painter, const QImage& photo, int left, int top, int height,
              const std::vector<std::pair<QString, Marks>>& rows, int columns) {
    const QSize band(columns * kCell + 2 * kGap, height);
    painter.drawImage(left, top, covering(photo, band));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Marks& marks = rows[r].second;
        for (std::size_t i = 0; i < marks.size(); ++i) {
            const QImage thumb = thumbnail(marks[i].image);
            const int x = left + kGap + int(i) * kCell + (kCell - thumb.width()) / 2;
            const int y = top + int(r) * kCell + (kCell - thumb.height()) / 2;
            painter.drawImage(x, y, thumb);
        }
    }
}

} // namespace

QImage contactSheet(const std::vector<std::pair<QString, Marks>>& rows, const QImage& light,
                    const QImage& dark) {
    std::size_t most = 0;
    for (const auto& row : rows) {
        most = std::max(most, row.second.size());
    }
    const int columns = int(most);
    const int bandWidth = columns * kCell + 2 * kGap;
    const int bandHeight = int(rows.size()) * kCell;
    QImage sheet(kLabel + 2 * bandWidth + kGap, kHeader + bandHeight, QImage::Format_RGB32);
    sheet.fill(hex(0x23272e));
    QPainter painter(&sheet);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.setPen(hex(0xe8eaee));
    painter.setFont(face(Family::Sans, 20, QFont::Bold));
    painter.drawText(QRectF(kLabel, 0, bandWidth, kHeader), Qt::AlignCenter,
                     "On a light photograph");
    painter.drawText(QRectF(kLabel + bandWidth + kGap, 0, bandWidth, kHeader), Qt::AlignCenter,
                     "On a dark photograph");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const QRectF label(12, kHeader + int(r) * kCell, kLabel - 20, kCell);
        painter.setFont(face(Family::Sans, 21, QFont::Bold));
        // Cutting 18 off the bottom raises the name by 9 units, and cutting 30 off the top lowers
        // the count by 15, so the two lines are centred 24 apart.
        painter.drawText(label.adjusted(0, 0, 0, -18), Qt::AlignRight | Qt::AlignVCenter,
                         rows[r].first);
        painter.setFont(face(Family::Sans, 14, QFont::Normal));
        painter.setPen(hex(0x9aa3af));
        painter.drawText(label.adjusted(0, 30, 0, 0), Qt::AlignRight | Qt::AlignVCenter,
                         QString("%1 pictures").arg(rows[r].second.size()));
        // The next row's name needs the bright pen again.
        painter.setPen(hex(0xe8eaee));
    }
    drawBand(painter, light, kLabel, kHeader, bandHeight, rows, columns);
    drawBand(painter, dark, kLabel + bandWidth + kGap, kHeader, bandHeight, rows, columns);
    // Painting must be finished before the image is handed over.
    painter.end();
    return sheet;
}

} // namespace watermarkgen
