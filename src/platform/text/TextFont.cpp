#include "TextFont.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <cmath>
#include <map>
#include <tuple>

namespace lumigraf {

namespace {

// Outlines and metrics are taken at this size and scaled: large enough that the
// metrics' own rounding is far below a pixel of any text we draw.
constexpr int kReferencePixels = 256;
// A request for height 0 gets the size of ordinary screen text.
constexpr int kDefaultCellHeight = 16;

// A face at the reference size and its metrics. Matching a family to an installed
// face is the slow part of making a font, and every render makes two: each thread
// keeps the faces it has used.
struct ReferenceFace {
    QFont font;
    double ascent = 0;
    double cell = 0;
    double average = 0;
};

const ReferenceFace& referenceFace(const FontRequest& request) {
    thread_local std::map<std::tuple<std::string, bool, bool, bool>, ReferenceFace> faces;
    const auto key =
        std::make_tuple(request.family, request.bold, request.italic, request.underline);
    auto found = faces.find(key);
    if (found != faces.end()) {
        return found->second;
    }
    if (faces.size() > 64) {
        faces.clear(); // a design uses a few faces; this only bounds a long session
    }
    ReferenceFace face;
    face.font.setFamily(QString::fromStdString(request.family));
    face.font.setPixelSize(kReferencePixels);
    face.font.setWeight(request.bold ? QFont::Bold : QFont::Normal);
    face.font.setItalic(request.italic);
    face.font.setUnderline(request.underline);
    face.font.setKerning(false); // advances add up, as line widths measured piecewise do
    face.font.setHintingPreference(QFont::PreferNoHinting);
    face.font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferQuality));
    const QFontMetricsF metrics(face.font);
    face.ascent = metrics.ascent();
    face.cell = metrics.ascent() + metrics.descent();
    face.average = metrics.averageCharWidth();
    return faces.emplace(key, std::move(face)).first->second;
}

} // namespace

TextFont::TextFont(const FontRequest& request) {
    const ReferenceFace& face = referenceFace(request);
    m_font = face.font;
    m_ascent = face.ascent;
    const double cell = face.cell;
    const double average = face.average;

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
