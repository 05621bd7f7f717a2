#pragma once

#include <optional>
#include <string>

namespace lumigraf::editor {

// A number box's text read as the panels' handlers read it: surrounding blanks are
// allowed, anything else that is not part of the number refuses the text.
std::optional<long long> integerOf(const std::string& text);
std::optional<double> decimalOf(const std::string& text);

// A number with at most `decimals` decimals and no trailing zeros ("0.###").
std::string shortDecimal(double value, int decimals);
// A number with exactly two decimals ("0.00").
std::string twoDecimals(double value);

} // namespace lumigraf::editor
