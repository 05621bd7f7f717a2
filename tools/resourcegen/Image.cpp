/*
 * Float working forms for textures and patterns, with sampling, compositing, blurring, shading and
 * conversion to and from 8-bit pictures. Colour is kept unmultiplied beside a separate coverage
 * plane, so blend divides by the combined coverage, and placeOver builds on blend pixel by pixel.
 * Neighbours beyond an edge are read either wrapped, for textures that repeat, or clamped, for
 * patterns whose edge continues. bleedIntoTransparent judges visibility by the same rounding that
 * toPicture uses and changes only colour, which suits it to be the last step before conversion.
 */
#include "Image.h"

#include <cmath>

namespace lumigraf::resourcegen {

namespace {

// C++ remainders take the sign of i, so negative ones are moved up: -1 with n = 8 gives 7. n must
// be positive.
int wrapIndex(int i, int n) {
    const int m = i % n;
    return m < 0 ? m + n : m;
}

// Rounds to nearest, so 0.5 becomes 128, and coverage below about 0.002 becomes 0.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f));
}

} // namespace

float Plane::wrapped(int x, int y) const {
    return at(wrapIndex(x, m_width), wrapIndex(y, m_height));
}

// Needs a plane of at least one pixel, as std::clamp requires its upper bound not to be below the
// lower one.
float Plane::clamped(int x, int y) const {
    return at(std::clamp(x, 0, m_width - 1), std::clamp(y, 0, m_height - 1));
}

Image::Image(int width, int height, Color fill, float alpha)
    : m_width(width), m_height(height), m_color(std::size_t(width) * height, fill),
      m_alpha(width, height, alpha) {}

Color Image::sampleWrapped(float x, float y) const {
    // Pixel centres lie at half coordinates, so x = 0.5 hits pixel 0 exactly, while x = 0 gives x0
    // = -1 and tx = 0.5, an even mix of the last and first columns.
    const float fx = x - 0.5f;
    const float fy = y - 0.5f;
    // floor, not a plain cast, which would turn -0.5 into 0 and leave a negative weight.
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0;
    const float ty = fy - y0;
    const auto pixel = [&](int px, int py) {
        return at(wrapIndex(px, m_width), wrapIndex(py, m_height));
    };
    const Color top = mix(pixel(x0, y0), pixel(x0 + 1, y0), tx);
    const Color bottom = mix(pixel(x0, y0 + 1), pixel(x0 + 1, y0 + 1), tx);
    return mix(top, bottom, ty);
}

void Image::blend(int x, int y, Color c, float a) {
    a = clamp01(a);
    if (a <= 0) {
        return;
    }
    Color& dst = at(x, y);
    float& dstAlpha = alphaAt(x, y);
    // Source-over on unmultiplied colour: c at 0.5 over a pixel with coverage 0.5 gives 0.75, and
    // the new colour is two thirds c and one third the old one. Without the division the colour
    // would darken wherever coverage stays below 1.
    const float outAlpha = a + dstAlpha * (1 - a);
    if (outAlpha > 0) {
        dst = (c * a + dst * (dstAlpha * (1 - a))) * (1 / outAlpha);
    }
    dstAlpha = outAlpha;
}

void Image::placeOver(const Image& below) {
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            // This pixel is saved first because the lower image's pixel takes its place before the
            // saved one is blended back on top.
            const Color c = at(x, y);
            const float a = alphaAt(x, y);
            at(x, y) = below.at(x, y);
            alphaAt(x, y) = below.alphaAt(x, y);
            blend(x, y, c, a);
        }
    }
}

Picture Image::toPicture(bool withAlpha) const {
    Picture picture;
    picture.color = FastBitmap(m_width, m_height);
    picture.bitsPerPixel = withAlpha ? 32 : 24;
    if (withAlpha) {
        picture.alpha.resize(std::size_t(m_width) * m_height);
    }
    for (int y = 0; y < m_height; ++y) {
        std::uint8_t* row = picture.color.row(y);
        for (int x = 0; x < m_width; ++x) {
            const Color c = at(x, y);
            // Rows hold blue, green, red; fromPicture reads them back in the same order. Alpha
            // goes to its own plane, w bytes a row without padding.
            row[3 * x] = toByte(c.b);
            row[3 * x + 1] = toByte(c.g);
            row[3 * x + 2] = toByte(c.r);
            if (withAlpha) {
                picture.alpha[std::size_t(y) * m_width + x] = toByte(alphaAt(x, y));
            }
        }
    }
    return picture;
}

Image Image::fromPicture(const Picture& picture) {
    Image image(picture.width(), picture.height());
    for (int y = 0; y < image.m_height; ++y) {
        const std::uint8_t* row = picture.color.row(y);
        for (int x = 0; x < image.m_width; ++x) {
            image.at(x, y) = {row[3 * x + 2] / 255.0f, row[3 * x + 1] / 255.0f,
                              row[3 * x] / 255.0f};
            // Without an alpha plane the coverage stays at the constructor's default of 1, fully
            // opaque.
            if (picture.hasAlpha()) {
                image.alphaAt(x, y) = picture.alpha[std::size_t(y) * image.m_width + x] / 255.0f;
            }
        }
    }
    return image;
}

void bleedIntoTransparent(Image& image, int reach) {
    const int w = image.width();
    const int h = image.height();
    // 0: transparent and not yet coloured; otherwise the pass that coloured it (1 for
    // pixels that show).
    std::vector<int> pass(std::size_t(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Tested as the stored byte: coverage of 0.001 is above zero here but would be written
            // as 0, so such a pixel counts as transparent.
            if (toByte(image.alphaAt(x, y)) > 0) {
                pass[std::size_t(y) * w + x] = 1;
            }
        }
    }
    // The colour spreads one pixel in a pass, diagonals included. With reach 2, passes 2 and 3
    // colour the first and second rings around the visible pixels, and the third ring stays 0 and
    // turns black below.
    for (int step = 2; step <= reach + 1; ++step) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (pass[std::size_t(y) * w + x] != 0) {
                    continue;
                }
                Color sum;
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) {
                            continue;
                        }
                        const int p = pass[std::size_t(ny) * w + nx];
                        // p < step leaves out pixels coloured earlier in this same pass. Otherwise
                        // colour would run on along the scan direction, and the ring would be
                        // wider to the right and below.
                        if (p != 0 && p < step) {
                            sum += image.at(nx, ny);
                            ++count;
                        }
                    }
                }
                if (count > 0) {
                    image.at(x, y) = sum * (1.0f / float(count));
                    pass[std::size_t(y) * w + x] = step;
                }
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (pass[std::size_t(y) * w + x] == 0) {
                image.at(x, y) = Color();
            }
        }
    }
}

namespace {

// One running-sum box pass along a line of n values spaced `step` apart.
void boxLine(float* data, int n, std::size_t step, int radius, bool wrap,
             std::vector<float>& line) {
    // The values are copied first because results go back into data while the window still needs
    // the old ones. n must be at least 1. The caller passes in the buffer so that its memory is
    // reused from line to line.
    line.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        line[i] = data[i * step];
    }
    const auto value = [&](int i) {
        return wrap ? line[wrapIndex(i, n)] : line[std::clamp(i, 0, n - 1)];
    };
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        sum += value(i);
    }
    const float scale = 1.0f / float(2 * radius + 1);
    for (int i = 0; i < n; ++i) {
        data[i * step] = sum * scale;
        // Slides the window by one value, so the cost does not grow with the radius. With radius
        // 1, moving from i = 0 to 1 adds value 2 and drops value -1, both taken through the edge
        // rule.
        sum += value(i + radius + 1) - value(i - radius);
    }
}

} // namespace

void blur(Plane& plane, float sigma, bool wrap) {
    // Three box passes of width w have the variance of a Gaussian with 3 (w^2 - 1) / 12.
    const int radius =
        std::max(1, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    std::vector<float> line;
    float* data = plane.values().data();
    const int w = plane.width();
    const int h = plane.height();
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            boxLine(data + std::size_t(y) * w, w, 1, radius, wrap, line);
        }
        for (int x = 0; x < w; ++x) {
            boxLine(data + x, h, std::size_t(w), radius, wrap, line);
        }
    }
}

Plane shadeHeights(const Plane& heights, float relief) {
    const Vec3 light = lightDirection();
    const float flat = light.z;
    Plane shade(heights.width(), heights.height());
    for (int y = 0; y < heights.height(); ++y) {
        for (int x = 0; x < heights.width(); ++x) {
            // Central differences span two pixels, hence the half. Wrapped reads let the last
            // column see the first, so the shading tiles like the heights. The quotient is not
            // clamped and may exceed 1.
            const float dx = (heights.wrapped(x + 1, y) - heights.wrapped(x - 1, y)) * 0.5f;
            const float dy = (heights.wrapped(x, y + 1) - heights.wrapped(x, y - 1)) * 0.5f;
            shade.at(x, y) = normalFromSlope(dx * relief, dy * relief).dot(light) / flat;
        }
    }
    return shade;
}

} // namespace lumigraf::resourcegen
