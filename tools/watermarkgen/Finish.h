#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>

namespace watermarkgen {

// What keeps a mark readable on any photograph: a soft light halo for dark scenes
// and a soft drop shadow for light ones.
struct Look {
    QColor halo = QColor(255, 255, 255);
    double haloRadius = 3;
    double haloOpacity = 0.55;
    QPointF shadowOffset{3, 5};
    double shadowRadius = 5;
    double shadowOpacity = 0.5;
};

// The art with its shadow and halo beneath it. Both spread at most kMargin
// pixels beyond the art, so the art is drawn that far from the edges.
QImage finish(const QImage& art, const Look& look);

// Room left around the art for the shadow and halo.
constexpr int kMargin = 30;

} // namespace watermarkgen
