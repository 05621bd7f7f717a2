#pragma once

#include "Finish.h"
#include "Mark.h"

#include <QBrush>
#include <QFont>
#include <QPainterPath>
#include <QPen>
#include <functional>

class QPainter;

namespace watermarkgen {

// Draws a mark of the given art size (the picture is kMargin larger on every side);
// the painter's origin is the art's top-left corner and antialiasing is on.
using Drawer = std::function<void(QPainter&, const QRectF& art)>;
Mark mark(const QString& name, QSizeF art, const Drawer& draw, const Look& look = {});

QColor hex(QRgb rgb, int alpha = 255);
// Lighter (factor > 1) or darker (< 1) by scaling the HSV value and saturation.
QColor shade(const QColor& colour, double factor);

enum class Family { Sans, Serif, Condensed, Rounded, Mono, Classic };
QFont face(Family family, double pixels, QFont::Weight weight = QFont::Bold, bool italic = false,
           double spacingPercent = 100);

// A top-to-bottom gradient over box.
QLinearGradient vertical(const QRectF& box, const QColor& top, const QColor& bottom);
QRadialGradient glow(const QPointF& centre, double radius, const QColor& inner,
                     const QColor& outer);

// Fills the path after stroking it, so that the outline shows only outside.
void paintPath(QPainter& painter, const QPainterPath& path, const QBrush& fill,
               const QColor& outline = Qt::transparent, double outlineWidth = 0);
// A white sheen over the upper part of the shape.
void gloss(QPainter& painter, const QPainterPath& shape, double strength = 0.35);

// Text as a path, its ink centred on the point.
QPainterPath textAt(const QString& text, const QFont& font, const QPointF& centre);
// Text as a path centred in box, shrunk to fit box when it is wider or taller.
QPainterPath textIn(const QString& text, const QFont& font, const QRectF& box);
// Text along a circle: over the top reading left to right with the letters standing
// outwards, or along the bottom with them standing inwards. radius is the baseline's.
QPainterPath arcText(const QString& text, const QFont& font, const QPointF& centre, double radius,
                     bool top);

QPainterPath star(const QPointF& centre, double outer, double inner, int points,
                  double rotationDegrees = 0);
QPainterPath heart(const QRectF& box);
QPainterPath roundedBox(const QRectF& box, double radius);
QPainterPath circle(const QPointF& centre, double radius);
// A band with forked tails folded behind it: the band and the tails apart.
struct Ribbon {
    QPainterPath band;
    QPainterPath tails;
    QPainterPath folds;
};
Ribbon ribbon(const QRectF& band, double tail, double drop);
// A leaf pointing up-right from its stem at base, length long.
QPainterPath leaf(const QPointF& base, double length, double width, double angleDegrees);

} // namespace watermarkgen
