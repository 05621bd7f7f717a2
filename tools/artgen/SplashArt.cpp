/*
 * Paints the splash picture and the background of the about window in a shared style. Each is
 * built from the back to the front: dark gradient with a glow, large faint aperture icon, logo
 * mark and name, then small text and a frame. The helpers paint over what is already there, so
 * their order matters.
 */
#include "Artwork.h"
#include "Drawing.h"
#include "app/widgets/SkinColours.h"

#include <QPainter>
#include <QRadialGradient>

namespace artgen {

using namespace lumigraf::SkinColours;

namespace {

void deepBackdrop(QPainter& painter, QSize size, QPointF glowAt, double glowRadius) {
    QLinearGradient body(0, 0, 0, size.height());
    body.setColorAt(0, colour(0xff202327));
    body.setColorAt(1, colour(0xff151619));
    painter.fillRect(QRect(QPoint(0, 0), size), body);
    // Both stops have the same blue and differ in alpha only, 46 down to 0, so the light fades out
    // without a tint. Past the radius the gradient stays at its last stop, so filling the whole
    // picture leaves no edge.
    QRadialGradient glow(glowAt, glowRadius);
    glow.setColorAt(0, QColor(78, 163, 224, 46));
    glow.setColorAt(1, QColor(78, 163, 224, 0));
    painter.fillRect(QRect(QPoint(0, 0), size), glow);
}

void faintIris(QPainter& painter, const QRectF& box) {
    drawIcon(painter, Icon::Aperture, box, QColor(255, 255, 255, 14), 0.9);
}

// at is the top left corner of the text box, not the baseline. The box is 1.3 times the font size
// high: 38 gives 49.4, so on the splash it ends at 111.4, just above the line of text at 112.
void wordmark(QPainter& painter, QPointF at, int pixels) {
    QFont font = uiFont(pixels, QFont::Bold);
    font.setLetterSpacing(QFont::PercentageSpacing, 103);
    drawText(painter, QRectF(at, QSizeF(400, pixels * 1.3)), "Lumigraf", font, colour(Text),
             Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace

std::vector<Picture> splashAndAboutArtwork() {
    QImage splash = canvas({430, 239}, Backdrop);
    {
        QPainter painter(&splash);
        deepBackdrop(painter, splash.size(), QPointF(330, 40), 260);
        // Reaches past the picture on purpose of layout: 268 + 200 = 468 against a width of 430,
        // so the right and lower parts are cut off.
        faintIris(painter, QRectF(268, 60, 200, 200));
        drawLogoMark(painter, QRectF(36, 62, 60, 60));
        wordmark(painter, QPointF(110, 62), 38);
        drawText(painter, QRectF(112, 112, 300, 20), "Watermarks for a whole shoot, in one pass",
                 uiFont(13), colour(MutedText));
        painter.fillRect(QRect(36, 168, 44, 2), colour(Accent));
        // The number is part of the picture, so a new version means changing this text and drawing
        // the splash again.
        drawText(painter, QRectF(36, 180, 200, 18), "Version 4.1", uiFont(11), colour(MutedText));
        painter.setPen(QPen(colour(Line), 1));
        // Half-pixel offsets put the one pixel pen on the centres of the outermost pixels.
        painter.drawRect(QRectF(0.5, 0.5, splash.width() - 1, splash.height() - 1));
    }

    QImage about = canvas({400, 234}, Backdrop);
    {
        QPainter painter(&about);
        deepBackdrop(painter, about.size(), QPointF(360, 30), 220);
        drawTitleStrip(painter, about.width(), 26, "About Lumigraf");
        faintIris(painter, QRectF(-30, 110, 150, 150));
        drawLogoMark(painter, QRectF(30, 44, 44, 44));
        wordmark(painter, QPointF(86, 40), 28);
        drawText(painter, QRectF(88, 76, 300, 18), "Batch watermarking for photographers",
                 uiFont(12), colour(MutedText));
        painter.fillRect(QRect(30, 110, 340, 1), colour(Line));
        // Paints the label alone; no number goes into this picture.
        drawText(painter, QRectF(140, 128, 50, 18), "Version", uiFont(13), colour(MutedText));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colour(Line), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(1.5, 1.5, about.width() - 2.5, about.height() - 2.5), 4.5,
                                4.5);
    }
    return {{"splash", splash}, {"about", about}};
}

} // namespace artgen
