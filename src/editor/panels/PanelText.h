#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumigraf::editor {

// How the panels' number boxes read and show their values.

// The box's text as a number; none for an empty box or anything that is not one.
std::optional<double> numberFromText(std::string_view text);
// A number as a box shows it: no trailing zeros, no exponent for everyday values
// ("1.5", "1", "87.5", "-10").
std::string textOfNumber(double value);

} // namespace lumigraf::editor
