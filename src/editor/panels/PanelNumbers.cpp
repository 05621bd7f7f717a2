/*
 * Turns number box text into numbers and numbers back into box text. The three parse functions
 * share one template that strips blanks, takes off a leading plus and demands that from_chars uses
 * up everything left. An empty optional means the text was refused.
 */
#include "PanelNumbers.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace lumigraf::editor {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

template <typename Number> std::optional<Number> numberOf(std::string_view text) {
    text = trimmed(text);
    // A leading "+" is a sign the boxes accept; from_chars does not.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars reads a minus itself, so without this test "+-5" would pass as -5.
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<int> parseInteger(std::string_view text) {
    return numberOf<int>(text);
}

std::optional<long long> parseWholeNumber(std::string_view text) {
    return numberOf<long long>(text);
}

std::optional<double> parseDecimal(std::string_view text) {
    const std::optional<double> value = numberOf<double>(text);
    // from_chars also accepts "inf" and "nan" for a double.
    if (value && !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

std::string decimalText(double value, int decimals) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    // Only text with a point is cut, or 100 at zero decimals would become "1". 87.5 goes from
    // "87.500000" to "87.5", and 100 loses its bare point too.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    // -0.0000001 prints as "-0.000000" and is cut down to "-0".
    return text == "-0" ? "0" : text;
}

std::string twoDecimals(double value) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

} // namespace lumigraf::editor
