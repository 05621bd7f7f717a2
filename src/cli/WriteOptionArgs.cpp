/*
 * Picks the writer options out of a command's words and turns them into a WriteOptions, so that
 * the command is left with its own words only. takeWriteOptions walks the list once, sending
 * numbers through parseInt and the colour through parseColour, and matches the named choices
 * itself. Values are checked for form and range here, but not whether an option suits the output
 * format. The first bad value throws UsageError.
 */
#include "WriteOptionArgs.h"

#include "Command.h"

#include <charconv>

namespace lumigraf::cli {

// Written by hand, apart from the checks below: a changed range or a new choice must be entered in
// both. The convert command's help ends with this text.
const char* const kWriteOptionsHelp =
    "  --quality N        JPEG quality, 1 to 100 (default 100); WebP: lossy at\n"
    "                     this quality\n"
    "  --bits B           1, 4, 8 (palette), 24 (true colour) or 32 (with alpha);\n"
    "                     by default true colour, keeping the alpha channel where the\n"
    "                     format holds one\n"
    "  --dither D         none, stucki or floyd: how colours are reduced to a palette\n"
    "  --compression C    TIFF compression: none, lzw, jpeg or zip\n"
    "  --transparent RRGGBB  GIF: the colour written as transparent; ICO: the colour\n"
    "                     whose pixels the icon leaves see-through\n"
    "  --rle              TGA: run-length compression\n"
    "  --icon-size N      ICO: 16, 32 (default) or 64 pixels square\n"
    "  --lossless         WebP: lossless compression (the default without --quality)\n";

namespace {

// Both bounds are allowed values, and they are quoted in the message.
int parseInt(const std::string& option, const std::string& text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing end with the end of the text refuses trailing characters: "90%" parses as 90 but
    // stops at the percent sign. Empty text and numbers too large for an int come back as an error
    // code.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        throw UsageError(option + " takes a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not \"" + text + "\"");
    }
    return value;
}

// The text is taken by value because a leading "#" is cut off; "#FF0000" and "FF0000" mean the
// same.
Rgb parseColour(const std::string& option, std::string text) {
    if (!text.empty() && text.front() == '#') {
        text.erase(0, 1);
    }
    unsigned int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // Exactly six digits are required, so a short form such as "F00" is refused and the value fits
    // in 24 bits.
    if (text.size() != 6 || error != std::errc() || end != text.data() + text.size()) {
        throw UsageError(option + " takes a colour as RRGGBB, for example FF0000 for red");
    }
    // Each cast keeps the low eight bits. FF8000 gives FF, then FF80 cut to 80, then 00: red 255,
    // green 128, blue 0.
    return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value)};
}

} // namespace

WriteOptions takeWriteOptions(std::vector<std::string>& args) {
    WriteOptions options;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A reference into args, which stays valid because args is not changed until the loop is
        // over. A throw therefore also leaves the caller's list as it was.
        const std::string& word = args[i];
        if (word == "--rle") {
            options.rle = true;
            continue;
        }
        if (word == "--lossless") {
            options.lossless = true;
            continue;
        }
        const bool known = word == "--quality" || word == "--bits" || word == "--dither" ||
                           word == "--compression" || word == "--transparent" ||
                           word == "--icon-size";
        // Unknown words are passed on, even those starting with a dash; judging them is left to
        // the command.
        if (!known) {
            rest.push_back(word);
            continue;
        }
        if (i + 1 >= args.size()) {
            throw UsageError(word + " needs a value");
        }
        // The next word is the value whatever it looks like: in "--quality --rle" the value is
        // "--rle", which parseInt refuses. When an option is repeated, the last one wins.
        const std::string& value = args[++i];
        if (word == "--quality") {
            options.quality = parseInt(word, value, 1, 100);
        } else if (word == "--bits") {
            options.bits = parseInt(word, value, 1, 32);
            // The range check alone would let through depths such as 16.
            if (options.bits != 1 && options.bits != 4 && options.bits != 8 && options.bits != 24 &&
                options.bits != 32) {
                throw UsageError("--bits takes 1, 4, 8, 24 or 32, not \"" + value + "\"");
            }
        } else if (word == "--dither") {
            if (value == "none") {
                options.dither = Dither::None;
            } else if (value == "stucki") {
                options.dither = Dither::Stucki;
            } else if (value == "floyd") {
                options.dither = Dither::FloydSteinberg;
            } else {
                throw UsageError("--dither takes none, stucki or floyd, not \"" + value + "\"");
            }
        } else if (word == "--compression") {
            if (value == "none") {
                options.compression = Compression::None;
            } else if (value == "lzw") {
                options.compression = Compression::Lzw;
            } else if (value == "jpeg") {
                options.compression = Compression::Jpeg;
            } else if (value == "zip") {
                options.compression = Compression::Deflate;
            } else {
                throw UsageError("--compression takes none, lzw, jpeg or zip, not \"" + value +
                                 "\"");
            }
        } else if (word == "--icon-size") {
            options.iconSize = parseInt(word, value, 16, 64);
            if (options.iconSize != 16 && options.iconSize != 32 && options.iconSize != 64) {
                throw UsageError("--icon-size takes 16, 32 or 64, not \"" + value + "\"");
            }
        } else {
            // Only --transparent is left here. An option added to the known list without a branch
            // of its own would be read as a colour.
            options.transparent = parseColour(word, value);
        }
    }
    args = std::move(rest);
    return options;
}

} // namespace lumigraf::cli
