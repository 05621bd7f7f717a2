#include "PanelNumbers.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace lumigraf::editor {

namespace {

std::string trimmed(const std::string& text) {
    std::size_t from = 0;
    std::size_t to = text.size();
    while (from < to && std::isspace(static_cast<unsigned char>(text[from]))) {
        ++from;
    }
    while (to > from && std::isspace(static_cast<unsigned char>(text[to - 1]))) {
        --to;
    }
    return text.substr(from, to - from);
}

} // namespace

std::optional<int> parseInteger(const std::string& text) {
    std::string digits = trimmed(text);
    if (!digits.empty() && digits.front() == '+') {
        digits.erase(0, 1);
    }
    int value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> parseDecimal(const std::string& text) {
    std::string number = trimmed(text);
    if (!number.empty() && number.front() == '+') {
        number.erase(0, 1);
    }
    double value = 0;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    if (number.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string decimalText(double value) {
    // Six decimals hide the binary noise of a product such as 0.875 x 100.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", value);
    std::string text = buffer;
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

} // namespace lumigraf::editor
