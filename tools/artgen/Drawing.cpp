/*
 * Provides the shared drawing steps for the artwork: canvases, text, the logo mark, title strips,
 * cards, buttons in four states, and the sheets that collect them. A button function picks its
 * colours from the state, paints a face, then places icon and label on top. makeSheet() runs such
 * a function through a callback for each row and state, and stampNormals() copies the first column
 * back onto a background. Both rely on the same cell size and list of places, so a caller has to
 * pass matching values to the two. The helpers save and restore the painter around their own
 * settings, so calls can follow each other on one painter.
 */
#include "Drawing.h"

#include "app/widgets/SkinColours.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace artgen {

using namespace lumigraf::SkinColours;

QColor colour(QRgb rgb) {
    return QColor::fromRgba(rgb);
}

// The size is in pixels rather than points, so the text does not change with the resolution set on
// the image.
QFont uiFont(int pixelSize, QFont::Weight weight) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QImage canvas(QSize size, QRgb fill) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour(fill));
    return image;
}

void fillRounded(QPainter& painter, const QRectF& box, double radius, const QColor& fill,
                 const QColor& border) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(border.alpha() ? QPen(border, 1.0) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    // A one pixel pen is centred on its path, so the box moves in by half a pixel: an edge at 0 is
    // stroked along 0.5 and fills exactly the pixel from 0 to 1. A border with zero alpha means no
    // outline, and the fill then takes the full box.
    const QRectF inner = border.alpha() ? box.adjusted(0.5, 0.5, -0.5, -0.5) : box;
    painter.drawRoundedRect(inner, radius, radius);
    painter.restore();
}

// Within this body the colour parameter hides the colour() function, so a palette value has to be
// converted by the caller.
void drawText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
              const QColor& colour, int flags) {
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, flags, text);
    painter.restore();
}

void drawLogoMark(QPainter& painter, const QRectF& box) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient glow(box.topLeft(), box.bottomRight());
    glow.setColorAt(0, colour(AccentBright));
    glow.setColorAt(1, colour(AccentDark));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(box);
    painter.restore();
    // The aperture keeps 14 percent clear on each side, and its pen is a sixteenth of the width
    // but at least 1.2. A 16 pixel mark gets 1.2, a 48 pixel one 3.
    const double inset = box.width() * 0.14;
    drawIcon(painter, Icon::Aperture, box.adjusted(inset, inset, -inset, -inset),
             QColor(255, 255, 255, 235), std::max(1.2, box.width() / 16.0));
}

void drawTitleStrip(QPainter& painter, int width, int height, const QString& title) {
    painter.fillRect(QRect(0, 0, width, height), colour(TitleStrip));
    painter.fillRect(QRect(0, height - 1, width, 1), colour(Line));
    // The mark keeps 5 pixels above and below. In a strip of 26 it is 16 wide and starts at 10, so
    // the title begins at 32, 6 pixels after it. The title's box stops one row short to stay off
    // the line at the bottom.
    const double mark = height - 10.0;
    drawLogoMark(painter, QRectF(10, 5, mark, mark));
    drawText(painter, QRectF(16 + mark, 0, 300, height - 1), title, uiFont(12, QFont::DemiBold),
             colour(Text));
}

void drawCard(QPainter& painter, const QRectF& box) {
    fillRounded(painter, box, 8, colour(Panel), colour(Line));
}

namespace {

struct Face {
    QColor fill;
    QColor border;
    QColor ink;
};

// Gives the colours shared by the tool, icon and secondary buttons. Normal leaves the switch for
// the last return, which would also serve a value outside the enumerators.
Face neutralFace(State state) {
    switch (state) {
    case State::Hover:
        return {colour(PanelHover), colour(0xff4a5058), colour(AccentBright)};
    case State::Pressed:
        return {colour(PanelPressed), colour(Accent), colour(Accent)};
    case State::Disabled:
        return {colour(Panel), colour(Line), colour(DisabledText)};
    case State::Normal:
        break;
    }
    return {colour(PanelRaised), colour(0xff3d424a), colour(Text)};
}

// A faint light edge along the top of a raised face.
void drawSheen(QPainter& painter, const QRectF& box, double radius, State state) {
    // Pressed and disabled faces stay flat, so only a face that can be pressed looks raised.
    if (state == State::Pressed || state == State::Disabled) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sheen(box.topLeft(), box.bottomLeft());
    sheen.setColorAt(0, QColor(255, 255, 255, 22));
    sheen.setColorAt(0.5, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sheen);
    // The box and the radius both shrink by one pixel, which keeps the light inside the border and
    // parallel to its corners.
    painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    painter.restore();
}

} // namespace

void drawToolButton(QPainter& painter, const QRectF& box, Icon icon, const QString& label,
                    State state) {
    const Face face = neutralFace(state);
    fillRounded(painter, box, 6, face.fill, face.border);
    drawSheen(painter, box, 6, state);
    const double shift = state == State::Pressed ? 1 : 0;
    const QFont font = uiFont(12, QFont::DemiBold);
    const double textWidth = QFontMetricsF(font).horizontalAdvance(label);
    const double iconSize = 18;
    const double gap = 7;
    // Centres icon, gap and label as one group. With a box of 100 and a label of 40, (100 - 18 - 7
    // - 40) / 2 is 17.5 and rounds to 18, so the icon starts on a whole pixel if the box does, and
    // the label starts at 43.
    const double left = box.left() + std::round((box.width() - iconSize - gap - textWidth) / 2);
    // Only the icon follows the state's ink. The label keeps the plain text colour on hover and
    // press, and the normal icon takes the accent instead of the ink.
    drawIcon(painter, icon,
             QRectF(left, box.center().y() - iconSize / 2 + shift, iconSize, iconSize),
             state == State::Normal ? colour(Accent) : face.ink, 1.6);
    drawText(painter, QRectF(left + iconSize + gap, box.top() + shift, textWidth + 2, box.height()),
             label, font, state == State::Disabled ? colour(DisabledText) : colour(Text));
}

void drawIconButton(QPainter& painter, const QRectF& box, Icon icon, State state) {
    const Face face = neutralFace(state);
    fillRounded(painter, box, 6, face.fill, face.border);
    drawSheen(painter, box, 6, state);
    const double shift = state == State::Pressed ? 1 : 0;
    // The offset is fixed rather than worked out from the box: 8 + 20 + 8 centres the icon only in
    // a box of 36 by 36. A pressed icon moves down one pixel.
    drawIcon(painter, icon, QRectF(box.left() + 8, box.top() + 8 + shift, 20, 20), face.ink, 1.7);
}

void drawLinkButton(QPainter& painter, const QRectF& box, Icon icon, const QString& label,
                    State state) {
    // Normal and disabled links paint no backing, so whatever is already under the box shows
    // through. The pill shape on hover and press comes from a radius of half the height.
    QColor ink = colour(MutedText);
    if (state == State::Hover) {
        fillRounded(painter, box, box.height() / 2, colour(PanelRaised));
        ink = colour(AccentBright);
    } else if (state == State::Pressed) {
        fillRounded(painter, box, box.height() / 2, colour(PanelPressed), colour(Accent));
        ink = colour(Accent);
    } else if (state == State::Disabled) {
        ink = colour(DisabledText);
    }
    drawIcon(painter, icon, QRectF(box.left() + 6, box.top() + 3.5, 14, 14), ink, 1.6);
    drawText(painter, QRectF(box.left() + 24, box.top(), box.width() - 24, box.height()), label,
             uiFont(11), ink);
}

void drawPrimaryButton(QPainter& painter, const QRectF& box, const QString& label, State state,
                       bool arrow, int textPixels) {
    QColor top = colour(Accent);
    QColor bottom = colour(0xff3b8fcf);
    QColor ink = Qt::white;
    if (state == State::Hover) {
        top = colour(AccentBright);
        bottom = colour(Accent);
    } else if (state == State::Pressed) {
        top = colour(AccentDark);
        bottom = colour(0xff2f7bb2);
        ink = QColor(235, 244, 252);
    } else if (state == State::Disabled) {
        // Equal ends turn the gradient below into a flat fill, so the disabled case needs no
        // drawing path of its own.
        top = bottom = colour(PanelRaised);
        ink = colour(DisabledText);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.setPen(QPen(state == State::Disabled ? colour(Line) : colour(AccentDark), 1));
    painter.setBrush(fill);
    // The radius is capped for low buttons: a height of 28 or more gives 7, a height of 20 gives
    // 5.
    const double radius = std::min(7.0, box.height() / 4);
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.restore();
    drawSheen(painter, box, radius, state);
    const double shift = state == State::Pressed ? 1 : 0;
    const QFont font = uiFont(textPixels, QFont::Bold);
    if (!arrow) {
        drawText(painter, box.translated(0, shift), label, font, ink, Qt::AlignCenter);
        return;
    }
    const double textWidth = QFontMetricsF(font).horizontalAdvance(label);
    const double iconSize = textPixels + 3;
    // Label, 8 pixel gap and arrow are centred together. With a box of 120, a label of 50 and 12
    // pixel text, the arrow is 15 wide, the label starts at 23.5 and the arrow at 81.5, which
    // leaves 23.5 on both sides.
    const double left = box.left() + (box.width() - textWidth - 8 - iconSize) / 2;
    drawText(painter, QRectF(left, box.top() + shift, textWidth + 2, box.height()), label, font,
             ink);
    drawIcon(
        painter, Icon::ArrowRight,
        QRectF(left + textWidth + 8, box.center().y() - iconSize / 2 + shift, iconSize, iconSize),
        ink, 2.2);
}

void drawSecondaryButton(QPainter& painter, const QRectF& box, const QString& label, State state) {
    const Face face = neutralFace(state);
    fillRounded(painter, box, 6, face.fill, face.border);
    drawSheen(painter, box, 6, state);
    const double shift = state == State::Pressed ? 1 : 0;
    // Unlike the tool button, the label itself takes the state's ink on hover and press, as there
    // is no icon to show it.
    drawText(painter, box.translated(0, shift), label, uiFont(12, QFont::DemiBold),
             state == State::Disabled ? colour(DisabledText)
             : state == State::Normal ? colour(Text)
                                      : face.ink,
             Qt::AlignCenter);
}

// The danger flag changes only the hover and pressed colours. At rest and disabled, nothing is
// painted behind the icon.
void drawWindowButton(QPainter& painter, const QRectF& box, Icon icon, State state, bool danger) {
    QColor ink = colour(MutedText);
    if (state == State::Hover) {
        fillRounded(painter, box.adjusted(1, 1, -1, -1), 4,
                    danger ? colour(Danger) : colour(PanelHover));
        ink = danger ? QColor(Qt::white) : colour(Text);
    } else if (state == State::Pressed) {
        fillRounded(painter, box.adjusted(1, 1, -1, -1), 4,
                    danger ? colour(0xffa83c39) : colour(PanelPressed));
        ink = danger ? QColor(255, 235, 235) : colour(Accent);
    } else if (state == State::Disabled) {
        ink = colour(DisabledText);
    }
    // The icon is sized from the height alone, up to 20 pixels: a box of 45 by 19 gets a 15 pixel
    // icon centred in the width.
    const double size = std::min(box.height(), 24.0) - 4;
    drawIcon(painter, icon,
             QRectF(box.center().x() - size / 2, box.center().y() - size / 2, size, size), ink,
             1.5);
}

// Builds a sheet with one row for each place and four columns, one for each state. With cells of
// 75 by 29, row 2 in column 1 starts at (75, 58). Each cell first gets the piece of background its
// button will cover, so partly transparent faces blend with the right pixels.
QImage makeSheet(const QImage& background, QSize cell, const std::vector<QPoint>& places,
                 const FaceDrawer& face) {
    QImage sheet(cell.width() * 4, cell.height() * static_cast<int>(places.size()),
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is blended onto
    // it.
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    for (int row = 0; row < static_cast<int>(places.size()); ++row) {
        const QImage under = background.copy(QRect(places[static_cast<std::size_t>(row)], cell));
        for (int column = 0; column < 4; ++column) {
            const QPoint at(column * cell.width(), row * cell.height());
            painter.drawImage(at, under);
            painter.save();
            // The clip keeps a face from spilling into its neighbours. The restore after it
            // matters as much: with the clip still set, the next cell's background would not be
            // drawn.
            painter.setClipRect(QRect(at, cell));
            // The column number is cast straight to State, so the enumerators' values decide the
            // order of the columns.
            face(painter, QRectF(at, cell), row, static_cast<State>(column));
            painter.restore();
        }
    }
    return sheet;
}

// Paints column 0 of each row, the state with value 0, at that row's place. The sheet has to be
// made from the background before this runs, otherwise the copied patches would already contain a
// button.
void stampNormals(QImage& background, const QImage& sheet, QSize cell,
                  const std::vector<QPoint>& places) {
    QPainter painter(&background);
    for (int row = 0; row < static_cast<int>(places.size()); ++row) {
        painter.drawImage(places[static_cast<std::size_t>(row)],
                          sheet.copy(QRect(QPoint(0, row * cell.height()), cell)));
    }
}

} // namespace artgen
