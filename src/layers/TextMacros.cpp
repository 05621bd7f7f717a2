/*
 * Joins a text block's lines into one string, swaps each known placeholder for a fact about the
 * picture or the current time, and splits the result at line feeds again. Working on the joined
 * text lets a multi-line value become separate lines with no special handling.
 */
#include "TextMacros.h"

#include "platform/DateFormat.h"

#include <ctime>

namespace lumigraf {

namespace {

// Calls `value` at each match, so a placeholder that is absent costs no call.
void replaceAll(std::string& text, const std::string& placeholder,
                const std::function<std::string()>& value) {
    std::size_t at = text.find(placeholder);
    while (at != std::string::npos) {
        const std::string inserted = value();
        // The search resumes behind the inserted text; a value containing its own placeholder
        // would otherwise loop for ever.
        text.replace(at, placeholder.size(), inserted);
        at = text.find(placeholder, at + inserted.size());
    }
}

} // namespace

std::string currentTimeText() {
    return dateTimeText(std::time(nullptr));
}

std::vector<std::string> ExpandMacros(const std::vector<std::string>& lines,
                                      const PictureFacts& picture,
                                      const std::function<std::string()>& now) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += (i ? "\n" : "") + lines[i];
    }
    // The inner lambda refers to the caller's string without copying it, so that string must
    // outlive the replaceAll call.
    const auto fixed = [](const std::string& value) { return [&value] { return value; }; };
    const TMyExif& exif = picture.exif;
    replaceAll(text, "</%NAME*\\>", fixed(picture.fileName));
    replaceAll(text, "</%SIZE*\\>", fixed(picture.sizeText));
    replaceAll(text, "</%STIME*\\>", now);
    replaceAll(text, "</%PTIME*\\>", fixed(exif.DateTime));
    replaceAll(text, "</%OTIME*\\>", fixed(exif.DateTimeOriginal));
    replaceAll(text, "</%MRE*\\>", fixed(exif.Make));
    replaceAll(text, "</%MND*\\>", fixed(exif.Model));
    replaceAll(text, "</%CR*\\>", fixed(exif.Copyright));
    replaceAll(text, "</%SW*\\>", fixed(exif.Software));
    replaceAll(text, "</%A*\\>", fixed(exif.Artist));

    // Values may bring line breaks of their own, in either convention.
    std::vector<std::string> result;
    std::size_t start = 0;
    while (true) {
        // A trailing break yields a last empty line: "a\n" gives "a" and "".
        const std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        result.push_back(std::move(line));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    // Splitting empty text still gives one empty line, so no lines in must be told apart from a
    // single blank line, which is kept.
    if (lines.empty() && result.size() == 1 && result.front().empty()) {
        result.clear();
    }
    return result;
}

} // namespace lumigraf
