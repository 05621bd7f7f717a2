#include "TextFont.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <cmath>

namespace lumigraf {

namespace {

// Outlines and metrics are taken at this size and scaled: large enough that the
// metrics' own rounding is far below a pixel of any text we draw.
constexpr int kReferencePixels = 256;
// A request for height 0 gets the size of ordinary screen text.
constexpr int kDefaultCellHeight = 16;

} // namespace

TextFont::TextFont(const FontRequest& request) {
    m_font.setFamily(QString::fromStdString(request.family));
    m_font.setPixelSize(kReferencePixels);
    m_font.setWeight(request.bold ? QFont::Bold : QFont::Normal);
    m_font.setItalic(request.italic);
    m_font.setUnderline(request.underline);
    m_font.setKerning(false); // advances add up, as line widths measured piecewise do
    m_font.setHintingPreference(QFont::PreferNoHinting);
    m_font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferQuality));

    const QFontMetricsF metrics(m_font);
    m_ascent = metrics.ascent();
    const double cell = metrics.ascent() + metrics.descent();
    const double average = metrics.averageCharWidth();

    if (request.cellHeight > 0) {
        m_scaleY = request.cellHeight / cell;
    } else if (request.cellHeight < 0) {
        m_scaleY = -request.cellHeight / double(kReferencePixels); // a character height
    } else {
        m_scaleY = kDefaultCellHeight / cell;
    }
    m_scaleX = request.averageWidth > 0 && average > 0 ? request.averageWidth / average : m_scaleY;
    m_cellHeight = static_cast<int>(std::lround(cell * m_scaleY));
    m_averageWidth = static_cast<int>(std::lround(average * m_scaleX));
}

int TextFont::width(const QString& text) const {
    if (text.isEmpty()) {
        return 0;
    }
    return static_cast<int>(std::lround(QFontMetricsF(m_font).horizontalAdvance(text) * m_scaleX));
}

QPainterPath TextFont::outline(const QString& text, double x, double y) const {
    QPainterPath reference;
    reference.addText(0, m_ascent, m_font, text);
    QTransform placement;
    placement.translate(x, y);
    placement.scale(m_scaleX, m_scaleY);
    return placement.map(reference);
}

QString TextFont::family() const {
    return QFontInfo(m_font).family();
}

} // namespace lumigraf
