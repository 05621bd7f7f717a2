#include "Artwork.h"
#include "Drawing.h"

#include <QPainter>

namespace artgen {

// The program's icon for the desktop menu (installed into the hicolor theme at each
// size) and the uninstaller's logo: the logo mark, drawn afresh at every size so that
// small ones stay sharp rather than being shrunk from a large one.
std::vector<Picture> programIconArtwork() {
    std::vector<Picture> pictures;
    for (const int size : {48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        const double margin = size / 24.0;
        drawLogoMark(painter, QRectF(margin, margin, size - 2 * margin, size - 2 * margin));
        painter.end();
        pictures.push_back({QString("program_icon_%1").arg(size), image});
    }
    return pictures;
}

} // namespace artgen
