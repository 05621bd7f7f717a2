#include "TextLayer.h"

#include "BlendOps.h"
#include "Placement.h"
#include "platform/Error.h"
#include "platform/Limits.h"
#include "platform/text/FontEngine.h"
#include "platform/text/GlyphCoverage.h"
#include "platform/text/TextFont.h"

#include <algorithm>

namespace lumigraf {

namespace {

Rgb rgb(TColor colour) {
    return Rgb{static_cast<std::uint8_t>(colour & 0xFF),
               static_cast<std::uint8_t>((colour >> 8) & 0xFF),
               static_cast<std::uint8_t>((colour >> 16) & 0xFF)};
}

struct Glyphs {
    QString text;
    int x;
    int y;
};

// Pieces starting this far out cannot reach a box, whatever the shadow's offset: the
// box is sized by the widest line only, and a vertical line of zero-width characters
// could otherwise run its position past any integer.
constexpr long long kBeyondAnyBox = 2LL * kMaxDimension + 20000;

// Where each piece of text goes in the box: whole lines, or single characters down
// columns for vertical text.
std::vector<Glyphs> layOut(const std::vector<QString>& lines, const TTextSettings& settings,
                           const TextFont& font, int textWidth, int step, int columnStep) {
    std::vector<Glyphs> pieces;
    long long x = 5;
    long long y = 5;
    for (const QString& line : lines) {
        if (x > kBeyondAnyBox || y > kBeyondAnyBox) {
            break;
        }
        if (settings.Vertical) {
            for (char32_t c : line.toUcs4()) {
                if (y > kBeyondAnyBox) {
                    break;
                }
                pieces.push_back(
                    {QString::fromUcs4(&c, 1), static_cast<int>(x), static_cast<int>(y)});
                y += step;
            }
            y = 5;
            x += columnStep;
            continue;
        }
        const int lw = font.width(line);
        int lx = 5;
        if (settings.AlignCenter) {
            lx = (textWidth - lw) / 2 + 5;
        } else if (settings.AlignRight) {
            lx = textWidth + 5 - lw;
        }
        pieces.push_back({line, lx, static_cast<int>(y)});
        y += step;
    }
    return pieces;
}

// One text drawing operation: with a background, the string's cell rectangle is
// painted first, as an opaque text output does.
void drawPiece(FastBitmap& bitmap, const TextFont& font, const Glyphs& piece,
               const GlyphCoverage& glyphs, int dx, int dy, Rgb ink, const Rgb* background) {
    if (background) {
        fillRectangle(bitmap, piece.x + dx, piece.y + dy, font.width(piece.text), font.cellHeight(),
                      *background);
    }
    glyphs.stamp(bitmap, piece.x + dx, piece.y + dy, ink);
}

FontRequest request(const std::string& family, const TTextSettings& settings, int width,
                    int height) {
    return FontRequest{
        family, height, width, settings.Bold != 0, settings.Italic != 0, settings.Underline != 0};
}

} // namespace

FastBitmap TTextLayer::Apply(FastBitmap target, const RenderContext& context) const {
    if (!fontEngineReady()) {
        throw Error("text cannot be drawn: the font engine is not running");
    }
    TTextSettings settings = Settings;
    const double scaleX = context.scaleX;
    const double scaleY = context.scaleY;

    std::vector<QString> lines;
    for (const std::string& line : ExpandMacros(Lines, context.picture)) {
        lines.push_back(QString::fromStdString(line));
    }

    // Measure with the font at the original size.
    const TextFont measuring(request(FontName, settings, settings.FontWidth, settings.FontHeight));
    const int tmHeight = measuring.cellHeight();
    const int n = static_cast<int>(lines.size());
    long long w = 0;
    long long h = 0;
    if (!settings.Vertical) {
        for (const QString& line : lines) {
            w = std::max<long long>(w, measuring.width(line));
        }
        h = static_cast<long long>(n) * settings.LineSpacing;
    } else {
        const QString* widest = nullptr;
        int widestWidth = -1;
        for (const QString& line : lines) {
            const int lw = measuring.width(line);
            if (lw > widestWidth) {
                widestWidth = lw;
                widest = &line;
            }
        }
        const long long characters = widest ? widest->toUcs4().size() : 0;
        h = characters * settings.LineSpacing;
        w = 2LL * n * settings.FontWidth;
    }
    if (tmHeight > settings.LineSpacing) {
        h += tmHeight - settings.LineSpacing;
    }
    settings.TextWidth = static_cast<std::int32_t>(w);

    // The box leaves room for the shadow's offset and its blur.
    const long long margin = 5LL + settings.ShadowDistance + 2LL * settings.ShadowSoftening;
    long long boxW = w + margin;
    long long boxH = h + margin;
    int fontWidth = settings.FontWidth;
    int fontHeight = settings.FontHeight;
    if (scaleX != 1 || scaleY != 1) {
        settings.TextWidth = static_cast<std::int32_t>(roundEven(settings.TextWidth * scaleX));
        boxW = roundEven((boxW - 5) * scaleX) + 5;
        boxH = roundEven((boxH - 5) * scaleY) + 5;
        fontWidth = static_cast<int>(roundEven(settings.FontWidth * scaleX));
        fontHeight = static_cast<int>(roundEven(settings.FontHeight * scaleY));
    }
    if (boxW <= 0 || boxH <= 0) {
        return target; // a negative shadow distance ate the box
    }
    checkDimensions(boxW, boxH);
    const TextFont font(request(FontName, settings, fontWidth, fontHeight));

    FastBitmap colour(static_cast<int>(boxW), static_cast<int>(boxH), FastBitmap::Uninitialized{});
    FastBitmap mask(static_cast<int>(boxW), static_cast<int>(boxH));
    if (settings.Background) {
        colour.fill(0, 0, 0);
    } else {
        const Rgb fill = rgb(settings.Shadow ? settings.ShadowColor : settings.BackgroundColor);
        colour.fill(fill.b, fill.g, fill.r);
    }

    const int step = static_cast<int>(roundEven(settings.LineSpacing * scaleY));
    const std::vector<Glyphs> pieces =
        layOut(lines, settings, font, settings.TextWidth, step, 2 * fontWidth);
    // Each piece is rasterised once and stamped at every offset it is drawn at.
    std::vector<GlyphCoverage> coverage;
    coverage.reserve(pieces.size());
    for (const Glyphs& piece : pieces) {
        coverage.emplace_back(font, piece.text);
    }
    const Rgb white{255, 255, 255};
    const Rgb backgroundColour = rgb(settings.BackgroundColor);
    const Rgb* maskBackground = settings.Background ? &white : nullptr;
    const Rgb* colourBackground = settings.Background ? &backgroundColour : nullptr;

    if (settings.Shadow) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            drawPiece(mask, font, pieces[i], coverage[i], settings.ShadowDistance,
                      settings.ShadowDistance, white, maskBackground);
        }
        SoftenMask(mask, std::clamp<int>(settings.ShadowSoftening, 0, 10));
    }
    const Rgb ink = rgb(settings.TextColor);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        drawPiece(mask, font, pieces[i], coverage[i], 0, 0, white, maskBackground);
        drawPiece(colour, font, pieces[i], coverage[i], 0, 0, ink, colourBackground);
        if (!context.draft) {
            // The colour under the glyphs' soft edges must be the text colour, not
            // what was behind them.
            static constexpr int kSpread[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
            for (const auto& offset : kSpread) {
                drawPiece(colour, font, pieces[i], coverage[i], offset[0], offset[1], ink,
                          colourBackground);
            }
        }
    }

    long long ww = boxW;
    long long wh = boxH;
    FastBitmap drawnColour;
    FastBitmap drawnMask;
    if (settings.AutoResize) {
        ww = roundEven(target.width() * settings.AutoWidthRatio);
        wh = roundEven(ww * settings.AutoAspect);
        drawnColour = stretched(colour, ww, wh);
        drawnMask = stretched(mask, ww, wh);
    }

    Centre centre{settings.CenterX, settings.CenterY};
    if (context.observer) {
        if (auto anchored =
                context.observer->anchorCentre(*this, target.width(), target.height(),
                                               static_cast<int>(ww), static_cast<int>(wh))) {
            centre = *anchored;
        }
    }
    WatermarkDrawing drawing;
    drawing.centre = centre;
    drawing.alpha = settings.Alpha;
    drawing.angle = settings.Angle;
    drawing.tile = settings.Tile != 0;
    drawing.tileSpacing = static_cast<int>(roundEven(settings.TileSpacing * scaleX));
    drawing.draft = context.draft;
    const bool stretchedBlock = settings.AutoResize != 0;
    placeWatermark(target, colour, mask, stretchedBlock ? drawnColour : colour,
                   stretchedBlock ? drawnMask : mask, drawing);

    if (context.observer) {
        context.observer->watermarkDrawn(
            *this, WatermarkSize{settings.TextWidth, static_cast<int>(boxW), static_cast<int>(boxH),
                                 static_cast<int>(ww), static_cast<int>(wh)});
    }
    return target;
}

} // namespace lumigraf
