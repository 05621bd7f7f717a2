#pragma once

#include <optional>
#include <string>

namespace lumigraf::editor {

// A box's text as a whole number: optional blanks around an optional sign and
// digits; none for anything else (an empty box included) or a number out of range.
std::optional<int> parseInteger(const std::string& text);

// A box's text as a decimal number ("12", "-7.5", ".5", "1e2"); none for anything
// else, an empty box included.
std::optional<double> parseDecimal(const std::string& text);

// A number as a box shows it: no exponent, no trailing zeros ("87.5", "-50", "0").
std::string decimalText(double value);

} // namespace lumigraf::editor
