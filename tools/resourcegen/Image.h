#pragma once

#include "Color.h"
#include "platform/Picture.h"

#include <cstddef>
#include <vector>

namespace lumigraf::resourcegen {

// A grid of floats: heights, masks, coverages.
class Plane {
public:
    Plane() = default;
    Plane(int width, int height, float value = 0)
        : m_width(width), m_height(height), m_values(std::size_t(width) * height, value) {}

    int width() const { return m_width; }
    int height() const { return m_height; }
    float& at(int x, int y) { return m_values[index(x, y)]; }
    float at(int x, int y) const { return m_values[index(x, y)]; }
    // The value at (x, y) with the plane repeated in both directions.
    float wrapped(int x, int y) const;
    // The value at (x, y) with coordinates outside the plane moved to its edge.
    float clamped(int x, int y) const;
    std::vector<float>& values() { return m_values; }
    const std::vector<float>& values() const { return m_values; }

private:
    std::size_t index(int x, int y) const { return std::size_t(y) * m_width + x; }

    int m_width = 0;
    int m_height = 0;
    std::vector<float> m_values;
};

// Colour with coverage, the working form of every texture and pattern.
class Image {
public:
    Image() = default;
    Image(int width, int height, Color fill = {}, float alpha = 1);

    int width() const { return m_width; }
    int height() const { return m_height; }
    Color& at(int x, int y) { return m_color[std::size_t(y) * m_width + x]; }
    Color at(int x, int y) const { return m_color[std::size_t(y) * m_width + x]; }
    float& alphaAt(int x, int y) { return m_alpha.at(x, y); }
    float alphaAt(int x, int y) const { return m_alpha.at(x, y); }
    Plane& alpha() { return m_alpha; }
    const Plane& alpha() const { return m_alpha; }

    // Bilinear sample between pixel centres, repeating (for tileable textures).
    Color sampleWrapped(float x, float y) const;
    // Paints colour c with coverage a over pixel (x, y).
    void blend(int x, int y, Color c, float a);
    // Composites this image over `below`, which has the same size.
    void placeOver(const Image& below);

    // 8 bits per channel, with the alpha plane when asked for.
    Picture toPicture(bool withAlpha) const;
    static Image fromPicture(const Picture& picture);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<Color> m_color;
    Plane m_alpha;
};

// Gives the fully transparent pixels within `reach` of a visible one the colour of
// their visible neighbours, and all others black. The frame layer stretches colour
// and alpha separately, so without it a visible edge would blend with whatever colour
// the transparent pixels beside it hold; the black beyond keeps the Targa runs long.
void bleedIntoTransparent(Image& image, int reach);

// Three box passes, close to a Gaussian of standard deviation `sigma`; `wrap` repeats
// the plane at its edges (textures), otherwise the edge values continue (patterns).
void blur(Plane& plane, float sigma, bool wrap);

// Shading of a repeating height field under the common light: 1 on flat ground,
// brighter on slopes facing the light. `relief` scales the heights.
Plane shadeHeights(const Plane& heights, float relief);

} // namespace lumigraf::resourcegen
