/*
 * Seeded random numbers and repeating noise. Random steps through a sequence, while Noise keeps
 * only a seed and hashes lattice positions, so its values do not depend on the order of calls.
 * Lattice indices are wrapped before hashing, which makes the noise tile. fbm sums gradient
 * layers, ridged folds fbm, and line reads a row of gradient.
 */
#include "Noise.h"

#include <array>
#include <cmath>
#include <numbers>

namespace lumigraf::resourcegen {

std::uint64_t Random::next() {
    // The state only ever advances by a fixed step; the lines below scramble a copy. Changing a
    // constant or a shift changes the art drawn from every seed.
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

float Random::uniform() {
    // Keeps the top 24 bits, which a float holds exactly, so the largest result stays just below 1
    // instead of rounding up to it.
    return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f);
}

float Random::range(float low, float high) {
    return low + (high - low) * uniform();
}

int Random::below(int n) {
    // n must be positive, since it is the divisor.
    return static_cast<int>(next() % static_cast<std::uint64_t>(n));
}

std::uint32_t hash3(int x, int y, std::uint32_t seed) {
    // Unsigned arithmetic, so overflow wraps by definition and negative coordinates are valid. x
    // and y enter at different stages, so swapping them does not simply give the same hash.
    std::uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
    h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
    h = (h ^ (h >> 12)) * 0x297A2D39u;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    return h ^ (h >> 16);
}

namespace {

int wrap(int i, int period) {
    const int m = i % period;
    return m < 0 ? m + period : m;
}

struct Gradients {
    std::array<float, 256> x{};
    std::array<float, 256> y{};
    Gradients() {
        for (int i = 0; i < 256; ++i) {
            // The half step keeps the 256 unit directions off the axes.
            const float angle = 2.0f * std::numbers::pi_v<float> * (float(i) + 0.5f) / 256.0f;
            x[i] = std::cos(angle);
            y[i] = std::sin(angle);
        }
    }
};

const Gradients& gradients() {
    static const Gradients table;
    return table;
}

float fade(float t) {
    // Its first and second derivatives vanish at 0 and 1, so neighbouring cells join without a
    // visible crease.
    return t * t * t * (t * (t * 6 - 15) + 10);
}

} // namespace

float Noise::gradient(float x, float y, int periodX, int periodY) const {
    const Gradients& g = gradients();
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const float dx = x - fx;
    const float dy = y - fy;
    const auto corner = [&](int cx, int cy, float ox, float oy) {
        const std::uint32_t h =
            hash3(wrap(ix + cx, periodX), wrap(iy + cy, periodY), m_seed) & 255u;
        return g.x[h] * ox + g.y[h] * oy;
    };
    const float n00 = corner(0, 0, dx, dy);
    const float n10 = corner(1, 0, dx - 1, dy);
    const float n01 = corner(0, 1, dx, dy - 1);
    const float n11 = corner(1, 1, dx - 1, dy - 1);
    const float sx = fade(dx);
    const float sy = fade(dy);
    const float top = n00 + (n10 - n00) * sx;
    const float bottom = n01 + (n11 - n01) * sx;
    // With unit gradients the sum reaches at most about 0.707, so this factor brings it to about
    // 1.
    return (top + (bottom - top) * sy) * 1.414f;
}

float Noise::fbm(float u, float v, int cellsX, int cellsY, int octaves, float gain) const {
    float sum = 0;
    float amplitude = 1;
    float total = 0;
    int px = cellsX;
    int py = cellsY;
    for (int octave = 0; octave < octaves; ++octave) {
        // Each octave uses its own lattice so that their zero lines do not coincide.
        const Noise layer(m_seed + 0x632BE5ABu * static_cast<std::uint32_t>(octave));
        // Frequency and period double together: 4 cells become 8 over the same tile, so every
        // octave still repeats when u or v grows by 1.
        sum += amplitude * layer.gradient(u * float(px), v * float(py), px, py);
        total += amplitude;
        amplitude *= gain;
        px *= 2;
        py *= 2;
    }
    // Sums of independent octaves rarely reach their full range; scale towards -1..1.
    return sum / total * 1.6f;
}

float Noise::ridged(float u, float v, int cellsX, int cellsY, int octaves, float gain) const {
    return 1.0f - std::min(1.0f, std::abs(fbm(u, v, cellsX, cellsY, octaves, gain)));
}

Cells Noise::cells(float u, float v, int cellsX, int cellsY, float jitter) const {
    const float x = u * float(cellsX);
    const float y = v * float(cellsY);
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    Cells result;
    result.f1 = result.f2 = 1e9f;
    // Two cells each way, because the second-nearest point may lie beyond the adjacent cells.
    for (int oy = -2; oy <= 2; ++oy) {
        for (int ox = -2; ox <= 2; ++ox) {
            const int cx = ix + ox;
            const int cy = iy + oy;
            // Only the hash uses wrapped indices. The point keeps its unwrapped position, so
            // distances across the seam stay right and both sides see the same id.
            const std::uint32_t h = hash3(wrap(cx, cellsX), wrap(cy, cellsY), m_seed ^ 0x5BD1E995u);
            const float px = float(cx) + 0.5f + jitter * (unitFloat(h) - 0.5f);
            const float py = float(cy) + 0.5f + jitter * (unitFloat(h * 0x27D4EB2Fu + 1) - 0.5f);
            const float dx = x - px;
            const float dy = y - py;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d < result.f1) {
                // The former nearest point becomes the second nearest.
                result.f2 = result.f1;
                result.f1 = d;
                result.id = h;
                result.dx = dx;
                result.dy = dy;
            } else if (d < result.f2) {
                result.f2 = d;
            }
        }
    }
    return result;
}

float Noise::line(float x, int period, int line) const {
    // The fraction keeps y between two lattice rows; on a row the noise would be zero at every
    // whole x.
    return gradient(x, float(line) + 0.37f, period, 1 << 20);
}

} // namespace lumigraf::resourcegen
