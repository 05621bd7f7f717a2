/*
 * Converts between integers and bytes by shifting, so results do not depend on the host's byte
 * order or on alignment. Nothing checks lengths: callers of the readers must ensure that two or
 * four bytes are there.
 */
#pragma once

#include <cstdint>
#include <vector>

// Reading and writing the fixed-width integers of file headers.
namespace lumigraf {

inline std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::uint32_t be32(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

// Appends the low 16 bits, low byte first, and drops the rest; put32 relies on that when it passes
// its whole value for the lower half.
inline void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value);
    put16(out, value >> 16);
}

} // namespace lumigraf
