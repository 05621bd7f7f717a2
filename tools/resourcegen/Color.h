#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace lumigraf::resourcegen {

// A colour as three floats, 0..1 in sRGB as stored; arithmetic may leave that range
// until the picture is written.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue) : r(red), g(green), b(blue) {}
    static constexpr Color hex(std::uint32_t rgb) {
        return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
                float(rgb & 0xFF) / 255.0f};
    }
    static constexpr Color grey(float v) { return {v, v, v}; }

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b}; }
    constexpr Color operator*(float k) const { return {r * k, g * k, b * k}; }
    Color& operator+=(Color o) { return *this = *this + o; }
    float luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
};

constexpr float clamp01(float x) {
    return x < 0 ? 0 : (x > 1 ? 1 : x);
}
constexpr float mixf(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr Color mix(Color a, Color b, float t) {
    return a + (b - a) * t;
}
constexpr float smoothstep(float edge0, float edge1, float x) {
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}
inline float fract(float x) {
    return x - std::floor(x);
}

// A piecewise-linear colour gradient through stops at increasing positions.
class Ramp {
public:
    Ramp(std::initializer_list<std::pair<float, Color>> stops) : m_stops(stops) {}
    Color at(float t) const {
        if (t <= m_stops.front().first) {
            return m_stops.front().second;
        }
        for (std::size_t i = 1; i < m_stops.size(); ++i) {
            if (t <= m_stops[i].first) {
                const auto& [t0, c0] = m_stops[i - 1];
                const auto& [t1, c1] = m_stops[i];
                return mix(c0, c1, (t - t0) / (t1 - t0));
            }
        }
        return m_stops.back().second;
    }

private:
    std::vector<std::pair<float, Color>> m_stops;
};

// Directions in picture space: x right, y down, z towards the viewer.
struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
    float dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3 normalized() const {
        const float length = std::sqrt(x * x + y * y + z * z);
        return {x / length, y / length, z / length};
    }
};

// Light falls from the upper left, as photographers and frame makers expect.
inline Vec3 lightDirection() {
    return Vec3{-0.5f, -0.62f, 0.6f}.normalized();
}

// The normal of a surface whose height rises by (dx, dy) per pixel.
inline Vec3 normalFromSlope(float dx, float dy) {
    return Vec3{-dx, -dy, 1}.normalized();
}

} // namespace lumigraf::resourcegen
