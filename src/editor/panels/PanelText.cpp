/*
 * Reads number box text into optional numbers and formats numbers for show. Both readers go
 * through one template that trims the text, drops a leading plus and lets from_chars read the
 * rest, which must be used up to the last character.
 */
#include "PanelText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace lumigraf::editor {

namespace {

// Only the space character is trimmed, so a tab around the number makes numberOf refuse the text.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

template <typename Number> std::optional<Number> numberOf(const std::string& text) {
    std::string digits = trimmed(text);
    // A leading "+" is a sign the boxes accept; from_chars does not.
    if (!digits.empty() && digits.front() == '+') {
        digits.erase(0, 1);
    }
    Number value{};
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    // An empty optional covers empty text, a number out of range and leftovers, as in "12px",
    // where from_chars stops at the p.
    if (digits.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<long long> integerOf(const std::string& text) {
    return numberOf<long long>(text);
}

std::optional<double> decimalOf(const std::string& text) {
    const std::optional<double> value = numberOf<double>(text);
    if (value && !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

std::string shortDecimal(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    // Without a point the zeros belong to the number itself.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text == "-0" ? "0" : text;
}

std::string twoDecimals(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

} // namespace lumigraf::editor
