#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumigraf::editor {

// How the panels' number boxes read and show their values. A box's text is read
// with blanks around it and one leading "+" allowed; anything else that is not part
// of the number refuses the text, an empty box included.

// A whole number within 32 bits; none for anything else or a number out of range.
std::optional<int> parseInteger(std::string_view text);
// A whole number within 64 bits, for boxes that clamp what is typed to their range.
std::optional<long long> parseWholeNumber(std::string_view text);
// A decimal number ("12", "-7.5", ".5", "1e2"); none for anything else.
std::optional<double> parseDecimal(std::string_view text);

// A number as a box shows it: at most `decimals` decimals, no trailing zeros, no
// exponent ("87.5", "-50", "0"). Six decimals hide the binary noise of a product
// such as 0.875 x 100.
std::string decimalText(double value, int decimals = 6);
// A number with exactly two decimals ("0.00").
std::string twoDecimals(double value);

} // namespace lumigraf::editor
