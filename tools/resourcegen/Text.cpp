/*
 * Measures and draws single lines of text with Qt fonts, which need a QGuiApplication to exist
 * first; both take their font from one helper, so measured widths match the drawn text.
 */
#include "Text.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

namespace lumigraf::resourcegen {

namespace {

QFont fontFor(const TextStyle& style) {
    QFont font(QString::fromStdString(style.family));
    // Qt takes whole pixel sizes above zero, so 14.5 becomes 15 and 0.3 is raised to 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(style.pixelSize))));
    font.setBold(style.bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    if (style.letterSpacing != 0) {
        // Qt counts 100 as normal spacing, so a style value of 8 becomes 108.
        font.setLetterSpacing(QFont::PercentageSpacing, 100 + style.letterSpacing);
    }
    return font;
}

} // namespace

float textWidth(const std::string& text, const TextStyle& style) {
    return static_cast<float>(
        QFontMetricsF(fontFor(style)).horizontalAdvance(QString::fromStdString(text)));
}

void drawText(Image& image, const std::string& text, float x, float y, const TextStyle& style) {
    // The text is drawn white on a transparent layer whose alpha becomes its coverage.
    QImage layer(image.width(), image.height(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would otherwise be read as stray coverage.
    layer.fill(Qt::transparent);
    {
        // The enclosing scope ends the painter before the layer's pixels are read.
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(fontFor(style));
        painter.setPen(Qt::white);
        painter.drawText(QPointF(x, y), QString::fromStdString(text));
    }
    for (int py = 0; py < image.height(); ++py) {
        const auto* row = reinterpret_cast<const QRgb*>(layer.constScanLine(py));
        for (int px = 0; px < image.width(); ++px) {
            const int coverage = qAlpha(row[px]);
            if (coverage > 0) {
                // Alpha 128 at opacity 0.85 gives a blend amount of about 0.43.
                image.blend(px, py, style.color, style.opacity * float(coverage) / 255.0f);
            }
        }
    }
}

} // namespace lumigraf::resourcegen
