#pragma once

#include <cstdint>

namespace lumigraf::resourcegen {

// A small seeded generator (SplitMix64): the same seed gives the same art everywhere,
// which the standard distributions do not promise.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next();
    float uniform(); // [0, 1)
    float range(float low, float high);
    int below(int n); // [0, n)

private:
    std::uint64_t m_state;
};

std::uint32_t hash3(int x, int y, std::uint32_t seed);
// A float in [0, 1) from a hash.
inline float unitFloat(std::uint32_t h) {
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

// The nearest and second-nearest feature points of a cellular (Worley) field.
struct Cells {
    float f1 = 0; // distances in cell units
    float f2 = 0;
    std::uint32_t id = 0; // identifies the nearest cell
    float dx = 0;         // offset from the nearest point, cell units
    float dy = 0;
};

// Gradient noise whose lattice repeats, so that textures made from it tile without a
// seam. Coordinates u, v are on the unit torus: 1 is one whole tile.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_seed(seed) {}

    // Perlin-style gradient noise at lattice coordinates, about -1..1, repeating every
    // periodX by periodY lattice cells.
    float gradient(float x, float y, int periodX, int periodY) const;
    // Fractal sum on the torus: `cellsX` x `cellsY` lattice cells per tile in the first
    // octave, doubling with each further octave. About -1..1.
    float fbm(float u, float v, int cellsX, int cellsY, int octaves, float gain = 0.5f) const;
    // Ridges along the zero lines of fbm: 1 on a ridge, falling to 0.
    float ridged(float u, float v, int cellsX, int cellsY, int octaves, float gain = 0.5f) const;
    // Cellular noise on the torus with cellsX x cellsY jittered points.
    Cells cells(float u, float v, int cellsX, int cellsY, float jitter = 0.9f) const;

    // A noise along one line, repeating every `period` cells; `line` picks an
    // independent line.
    float line(float x, int period, int line) const;

private:
    std::uint32_t m_seed;
};

} // namespace lumigraf::resourcegen
