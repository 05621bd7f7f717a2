/*
 * Turns texts and numbers into JSON tokens. jsonString walks its input one UTF-8 sequence at a
 * time, with utf8Length deciding whether to copy, escape or replace what comes next.
 */
#include "JsonText.h"

#include <cmath>
#include <cstdio>

namespace lumigraf {

namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0 when it is invalid.
std::size_t utf8Length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    std::size_t length = 0;
    unsigned int codepoint = 0;
    if (c < 0x80) {
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        length = 2;
        codepoint = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3;
        codepoint = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4;
        codepoint = c & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        codepoint = (codepoint << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by sequence length, this refuses overlong forms: C0 AF decodes to 0x2F, below the
    // 0x80 that two bytes must reach.
    static constexpr unsigned int smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codepoint < smallest[length] || codepoint > 0x10FFFF ||
        (codepoint >= 0xD800 && codepoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

} // namespace

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t length = utf8Length(text, i);
        if (length == 0) {
            // Only one byte is skipped, so a valid character right after a bad byte is still read
            // whole.
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        if (length > 1) {
            out.append(text.substr(i, length));
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            // The escape takes six characters and a terminating zero, which fits.
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
        i += length;
    }
    out += '"';
    return out;
}

std::string jsonNumber(double value) {
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(value)) {
        return "null";
    }
    char buffer[32];
    // Seventeen significant digits identify any double, so the loop ends with an exact text. 0.25
    // fails with one digit and stops at two; 100 stops at one, as "1e+02".
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (std::strtod(buffer, nullptr) == value) {
            break;
        }
    }
    return buffer;
}

} // namespace lumigraf
