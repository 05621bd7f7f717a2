#pragma once

#include <charconv>
#include <cmath>
#include <string>

namespace lumigraf {

// The shortest text that reads back to the same double; whole numbers as people
// write them (3000000000, not 3e+09). Non-finite values come out as NaN, Infinity
// and -Infinity, which are no JSON numbers.
inline std::string designNumberText(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    const bool whole = std::trunc(value) == value && std::fabs(value) < 1e16;
    char buffer[64];
    const auto result =
        whole ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
              : std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, result.ptr};
}

} // namespace lumigraf
