/*
 * Turns a picture's alpha into a halo and a shadow and stacks shadow, halo and art, in that order,
 * on a clear image of the same size. The alpha is held as one float per pixel, row after row, from
 * 0 to 1, and each copy is blurred in place before it is tinted. The image never grows, so
 * whatever spreads past its edge is lost.
 */
#include "Finish.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace watermarkgen {
namespace {

using Plane = std::vector<float>;

// One running-sum box blur along rows (step 1) or columns (step width).
void boxPass(Plane& plane, int width, int height, int radius, bool rows) {
    if (radius <= 0) {
        return;
    }
    const int lines = rows ? height : width;
    const int length = rows ? width : height;
    const int step = rows ? 1 : width;
    std::vector<float> line(length);
    const float scale = 1.0f / float(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        float* start = plane.data() + (rows ? std::size_t(l) * width : std::size_t(l));
        for (int i = 0; i < length; ++i) {
            // The line is copied first because results overwrite the plane while the running sum
            // still needs the old values.
            line[i] = start[std::size_t(i) * step];
        }
        // Outside the picture counts as transparent.
        float sum = 0;
        // The sum starts as the window around pixel 0. With radius 2 it holds pixels 0 to 2, yet
        // is still divided by 5, so shapes fade towards the edge.
        for (int i = 0; i <= radius && i < length; ++i) {
            sum += line[i];
        }
        for (int i = 0; i < length; ++i) {
            start[std::size_t(i) * step] = sum * scale;
            const int enter = i + radius + 1;
            const int leave = i - radius;
            if (enter < length) {
                sum += line[enter];
            }
            if (leave >= 0) {
                sum -= line[leave];
            }
        }
    }
}

// Three box passes each way come close to a Gaussian of about the given radius.
void blur(Plane& plane, int width, int height, double radius) {
    // A radius of 5 gives a box radius of 3, so three passes reach 9 pixels. Anything below 0.85
    // rounds to 0 and leaves the plane unblurred.
    const int box = std::max(0, int(std::lround(radius / 1.7)));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(plane, width, height, box, true);
        boxPass(plane, width, height, box, false);
    }
}

QImage tinted(const Plane& alpha, int width, int height, const QColor& colour, double opacity) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // The clamp keeps an opacity above 1 from overflowing the 8-bit level.
            const double a = std::clamp(alpha[std::size_t(y) * width + x] * opacity, 0.0, 1.0);
            const int level = int(std::lround(255 * a));
            row[x] = qRgba(colour.red(), colour.green(), colour.blue(), level);
        }
    }
    return image;
}

} // namespace

QImage finish(const QImage& art, const Look& look) {
    // The cast to QRgb below relies on this 32-bit layout.
    const QImage source = art.convertToFormat(QImage::Format_ARGB32);
    const int width = source.width();
    const int height = source.height();
    Plane alpha(std::size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            alpha[std::size_t(y) * width + x] = qAlpha(row[x]) / 255.0f;
        }
    }
    // The halo is a blurred copy pushed towards opaque, which reads as a soft outline.
    Plane halo = alpha;
    blur(halo, width, height, look.haloRadius);
    for (float& a : halo) {
        // Alpha of 0.4 or more becomes fully opaque, while 0.2 becomes 0.5, so only the outer
        // fringe stays soft.
        a = std::min(1.0f, a * 2.5f);
    }
    Plane shadow = alpha;
    blur(shadow, width, height, look.shadowRadius);

    QImage result(width, height, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.drawImage(look.shadowOffset,
                      tinted(shadow, width, height, QColor(0, 0, 0), look.shadowOpacity));
    if (look.haloOpacity > 0) {
        painter.drawImage(0, 0, tinted(halo, width, height, look.halo, look.haloOpacity));
    }
    painter.drawImage(0, 0, source);
    painter.end();
    return result;
}

} // namespace watermarkgen
