#include "Artwork.h"
#include "Drawing.h"
#include "app/widgets/SkinColours.h"

#include <QPainter>

namespace artgen {

using namespace lumigraf::SkinColours;

namespace {

constexpr QSize ChainSize(12, 48);

// The chain between the resize panel's two percentage boxes: closed while "Lock"
// ties the height to the width, broken in the middle while it does not.
QImage chain(bool closed) {
    QImage image(ChainSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour(closed ? AccentBright : MutedText), 2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Brackets from each box towards the middle.
    painter.drawLine(QPointF(1, 6), QPointF(6, 6));
    painter.drawLine(QPointF(6, 6), QPointF(6, 16));
    painter.drawLine(QPointF(1, 42), QPointF(6, 42));
    painter.drawLine(QPointF(6, 42), QPointF(6, 32));
    if (closed) {
        painter.drawRoundedRect(QRectF(3, 15, 6, 10), 3, 3);
        painter.drawRoundedRect(QRectF(3, 23, 6, 10), 3, 3);
    } else {
        painter.drawRoundedRect(QRectF(3, 13, 6, 9), 3, 3);
        painter.drawRoundedRect(QRectF(3, 26, 6, 9), 3, 3);
    }
    return image;
}

} // namespace

std::vector<Picture> panelArtwork() {
    return {{"resize_chain_closed", chain(true)}, {"resize_chain_open", chain(false)}};
}

} // namespace artgen
