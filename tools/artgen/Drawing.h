#pragma once

#include "Icons.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

class QPainter;

namespace artgen {

enum class State { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };

QColor colour(QRgb rgb);
QFont uiFont(int pixelSize, QFont::Weight weight = QFont::Normal);
QImage canvas(QSize size, QRgb fill);

void fillRounded(QPainter& painter, const QRectF& box, double radius, const QColor& fill,
                 const QColor& border = Qt::transparent);
void drawText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
              const QColor& colour, int flags = Qt::AlignLeft | Qt::AlignVCenter);

// The program's mark: an iris of six blades in the accent colour.
void drawLogoMark(QPainter& painter, const QRectF& box);
// The dark strip at the top of every window with the mark and a title.
void drawTitleStrip(QPainter& painter, int width, int height, const QString& title);
// A raised card of the window body.
void drawCard(QPainter& painter, const QRectF& box);

// Button faces, each filling box.
void drawToolButton(QPainter& painter, const QRectF& box, Icon icon, const QString& label,
                    State state);
void drawIconButton(QPainter& painter, const QRectF& box, Icon icon, State state);
void drawLinkButton(QPainter& painter, const QRectF& box, Icon icon, const QString& label,
                    State state);
void drawPrimaryButton(QPainter& painter, const QRectF& box, const QString& label, State state,
                       bool arrow, int textPixels);
void drawSecondaryButton(QPainter& painter, const QRectF& box, const QString& label, State state);
void drawWindowButton(QPainter& painter, const QRectF& box, Icon icon, State state, bool danger);

// A sprite sheet: row r is the button that sits at places[r] on background, its
// four states side by side, each drawn over the background it covers so that the
// cells are opaque and match the window seamlessly.
using FaceDrawer = std::function<void(QPainter&, const QRectF&, int row, State)>;
QImage makeSheet(const QImage& background, QSize cell, const std::vector<QPoint>& places,
                 const FaceDrawer& face);
// Draws every row's normal cell onto background at its place.
void stampNormals(QImage& background, const QImage& sheet, QSize cell,
                  const std::vector<QPoint>& places);

} // namespace artgen
