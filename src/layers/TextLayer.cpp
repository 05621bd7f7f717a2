#include "TextLayer.h"

#include "BlendOps.h"
#include "Placement.h"
#include "platform/Error.h"
#include "platform/Limits.h"
#include "platform/text/FontEngine.h"
#include "platform/text/GlyphCoverage.h"
#include "platform/text/TextFont.h"

#include <algorithm>
#include <climits>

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

// The block's size: the text measured with the font at the original size, and the
// box around it, scaled to the working picture.
struct BlockSize {
    int textWidth = 0;  // written back into the record
    long long boxW = 0; // with room for the shadow's offset and its blur
    long long boxH = 0;
    int fontWidth = 0; // the font the block is drawn with
    int fontHeight = 0;
};

BlockSize measureBlock(const std::vector<QString>& lines, const std::string& fontName,
                       const TTextSettings& settings, double scaleX, double scaleY) {
    const TextFont measuring(request(fontName, settings, settings.FontWidth, settings.FontHeight));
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
    BlockSize size;
    size.textWidth = static_cast<std::int32_t>(w);
    const long long margin = 5LL + settings.ShadowDistance + 2LL * settings.ShadowSoftening;
    size.boxW = w + margin;
    size.boxH = h + margin;
    size.fontWidth = settings.FontWidth;
    size.fontHeight = settings.FontHeight;
    if (scaleX != 1 || scaleY != 1) {
        size.textWidth = static_cast<std::int32_t>(roundEven(size.textWidth * scaleX));
        size.boxW = roundEven((size.boxW - 5) * scaleX) + 5;
        size.boxH = roundEven((size.boxH - 5) * scaleY) + 5;
        size.fontWidth = static_cast<int>(roundEven(settings.FontWidth * scaleX));
        size.fontHeight = static_cast<int>(roundEven(settings.FontHeight * scaleY));
    }
    return size;
}

struct BlockPlanes {
    FastBitmap colour;
    FastBitmap mask;
};

// The block's colour and mask: shadow, text and per-line backgrounds drawn into a
// box of the measured size.
BlockPlanes drawBlock(const std::vector<QString>& lines, const std::string& fontName,
                      const TTextSettings& settings, const BlockSize& size, double scaleY,
                      bool draft) {
    const TextFont font(request(fontName, settings, size.fontWidth, size.fontHeight));
    BlockPlanes planes{FastBitmap(static_cast<int>(size.boxW), static_cast<int>(size.boxH),
                                  FastBitmap::Uninitialized{}),
                       FastBitmap(static_cast<int>(size.boxW), static_cast<int>(size.boxH))};
    if (settings.Background) {
        planes.colour.fill(0, 0, 0);
    } else {
        const Rgb fill = rgb(settings.Shadow ? settings.ShadowColor : settings.BackgroundColor);
        planes.colour.fill(fill.b, fill.g, fill.r);
    }

    const int step = static_cast<int>(roundEven(settings.LineSpacing * scaleY));
    const std::vector<Glyphs> pieces =
        layOut(lines, settings, font, size.textWidth, step, 2 * size.fontWidth);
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
            drawPiece(planes.mask, font, pieces[i], coverage[i], settings.ShadowDistance,
                      settings.ShadowDistance, white, maskBackground);
        }
        SoftenMask(planes.mask, std::clamp<int>(settings.ShadowSoftening, 0, 10));
    }
    const Rgb ink = rgb(settings.TextColor);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        drawPiece(planes.mask, font, pieces[i], coverage[i], 0, 0, white, maskBackground);
        drawPiece(planes.colour, font, pieces[i], coverage[i], 0, 0, ink, colourBackground);
        if (!draft) {
            // The colour under the glyphs' soft edges must be the text colour, not
            // what was behind them.
            static constexpr int kSpread[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
            for (const auto& offset : kSpread) {
                drawPiece(planes.colour, font, pieces[i], coverage[i], offset[0], offset[1], ink,
                          colourBackground);
            }
        }
    }
    return planes;
}

std::vector<QString> expandedLines(const std::vector<std::string>& lines,
                                   const PictureFacts& picture) {
    std::vector<QString> expanded;
    for (const std::string& line : ExpandMacros(lines, picture)) {
        expanded.push_back(QString::fromStdString(line));
    }
    return expanded;
}

} // namespace

WatermarkSize TTextLayer::Measure(const PictureFacts& picture, double scaleX, double scaleY) const {
    if (!fontEngineReady()) {
        throw Error("text cannot be measured: the font engine is not running");
    }
    const BlockSize size =
        measureBlock(expandedLines(Lines, picture), FontName, Settings, scaleX, scaleY);
    const auto width = static_cast<int>(std::clamp<long long>(size.boxW, 0, INT_MAX));
    const auto height = static_cast<int>(std::clamp<long long>(size.boxH, 0, INT_MAX));
    return WatermarkSize{size.textWidth, width, height, width, height};
}

FastBitmap TTextLayer::Apply(FastBitmap target, const RenderContext& context) const {
    if (!fontEngineReady()) {
        throw Error("text cannot be drawn: the font engine is not running");
    }
    TTextSettings settings = Settings;
    const std::vector<QString> lines = expandedLines(Lines, context.picture);

    const BlockSize size = measureBlock(lines, FontName, settings, context.scaleX, context.scaleY);
    settings.TextWidth = size.textWidth;
    if (size.boxW <= 0 || size.boxH <= 0) {
        return target; // a negative shadow distance ate the box
    }
    checkDimensions(size.boxW, size.boxH);
    const BlockPlanes block =
        drawBlock(lines, FontName, settings, size, context.scaleY, context.draft);

    // Placing: the block at its size, or stretched to its share of the picture.
    long long ww = size.boxW;
    long long wh = size.boxH;
    FastBitmap drawnColour;
    FastBitmap drawnMask;
    if (settings.AutoResize) {
        ww = roundEven(target.width() * settings.AutoWidthRatio);
        wh = roundEven(ww * settings.AutoAspect);
        drawnColour = stretched(block.colour, ww, wh);
        drawnMask = stretched(block.mask, ww, wh);
    }
    // An anchored block goes flush with its edge by the size it has in this picture.
    std::optional<Centre> anchored;
    if (Anchor != anNone) {
        anchored = anchorCentre(Anchor, target.width(), target.height(), static_cast<int>(ww),
                                static_cast<int>(wh), Margin);
    }
    const Centre centre = anchored.value_or(Centre{settings.CenterX, settings.CenterY});
    WatermarkDrawing drawing;
    drawing.centre = centre;
    drawing.alpha = settings.Alpha;
    drawing.angle = settings.Angle;
    drawing.tile = settings.Tile != 0;
    drawing.tileSpacing = static_cast<int>(roundEven(settings.TileSpacing * context.scaleX));
    drawing.draft = context.draft;
    drawing.areaSource = context.areaSource;
    const bool stretchedBlock = settings.AutoResize != 0;
    placeWatermark(target, block.colour, block.mask, stretchedBlock ? drawnColour : block.colour,
                   stretchedBlock ? drawnMask : block.mask, drawing);

    if (context.observer) {
        context.observer->watermarkDrawn(
            *this, WatermarkSize{settings.TextWidth, static_cast<int>(size.boxW),
                                 static_cast<int>(size.boxH), static_cast<int>(ww),
                                 static_cast<int>(wh), anchored});
    }
    return target;
}

} // namespace lumigraf
