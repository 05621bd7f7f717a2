#pragma once

#include <QFont>
#include <QPainterPath>
#include <QString>
#include <string>

class QPainter;

namespace lumigraf {

// What a text block asks of its font, in pixels: the cell height (ascent plus
// descent) and the average character width. A width of 0 keeps the face's own
// proportions, any other width stretches or squeezes the glyphs to match.
struct FontRequest {
    std::string family;
    int cellHeight = 35;
    int averageWidth = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// A font scaled to exact cell height and average width. Glyphs are drawn as outlines
// (antialiased, unhinted), so any size renders the same shapes on every machine with
// the same fonts. A family that is not installed gets the closest installed one;
// characters the face lacks come from fallback fonts, never as empty boxes.
class TextFont {
public:
    explicit TextFont(const FontRequest& request);

    int cellHeight() const { return m_cellHeight; }     // the text metric "tmHeight"
    int averageWidth() const { return m_averageWidth; } // "tmAveCharWidth"
    double ascent() const { return m_ascent * m_scaleY; }
    // Advance width of the text, rounded to pixels.
    int width(const QString& text) const;
    // Outline of the text with the top of its cell at (x, y).
    QPainterPath outline(const QString& text, double x, double y) const;
    // The family the request was matched to.
    QString family() const;

private:
    QFont m_font; // at the reference size
    double m_scaleX = 1;
    double m_scaleY = 1;
    double m_ascent = 0; // at the reference size
    int m_cellHeight = 0;
    int m_averageWidth = 0;
};

} // namespace lumigraf
