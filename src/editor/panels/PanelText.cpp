#include "PanelText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace lumigraf::editor {

std::optional<double> numberFromText(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    const auto last = text.find_last_not_of(' ');
    const std::string trimmed(text.substr(first, last - first + 1));
    char* end = nullptr;
    const double value = std::strtod(trimmed.c_str(), &end);
    if (end != trimmed.c_str() + trimmed.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string textOfNumber(double value) {
    // Ten digits hide the binary noise of products such as 0.9 x 100.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    std::string text(buffer);
    return text == "-0" ? "0" : text;
}

} // namespace lumigraf::editor
