/*
 * Turns the text of two settings into values the program can use. Each converter first sends its
 * text through one strict decimal parser, then applies its own range rule: the text size is
 * clamped, the GIF option is refused. A refused option stays empty until paletteMethodFor replaces
 * it with the adaptive palette.
 */
#include "SetupValues.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace lumigraf {

namespace {

// The whole text must be one number once outer spaces and a leading plus, which from_chars does
// not take, are gone. "12px", an empty text and a number too big for long all give nullopt.
std::optional<long> decimal(const std::string& text) {
    std::string_view digits = text;
    while (!digits.empty() && digits.front() == ' ') {
        digits.remove_prefix(1);
    }
    while (!digits.empty() && digits.back() == ' ') {
        digits.remove_suffix(1);
    }
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

int displayTextSizeFrom(const std::string& text) {
    const auto value = decimal(text);
    // "250" gives 100 and "-3" gives 0, but a number that overflows long did not parse, so it
    // gives 12.
    return value ? static_cast<int>(std::clamp(*value, 0L, 100L)) : 12;
}

std::optional<GifAniOption> gifAniOptionFrom(const std::string& text) {
    const auto value = decimal(text);
    if (!value || *value < 0 || *value > 2) {
        return std::nullopt;
    }
    return static_cast<GifAniOption>(*value);
}

PaletteMethod paletteMethodFor(std::optional<GifAniOption> option) {
    switch (option.value_or(GifAniOption::AdaptPalette)) {
    case GifAniOption::OptimizePalette:
        return PaletteMethod::Optimize;
    case GifAniOption::ColorJitter:
        return PaletteMethod::Jitter;
    case GifAniOption::AdaptPalette:
        break;
    }
    return PaletteMethod::Adapt;
}

} // namespace lumigraf
