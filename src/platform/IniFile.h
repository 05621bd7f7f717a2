#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumigraf {

// A small INI file with the usual reading rules: section and key names compare
// without regard to letter case, spaces around names and values are dropped, a
// value wrapped in one pair of double quotes loses them, lines starting with ";" or
// "#" are comments. Lines the program does not touch are written back as they were.
class IniFile {
public:
    IniFile() = default;
    // The file's text; an absent or unreadable file, or one that is not a regular
    // file, reads as empty.
    static IniFile load(const std::string& path);
    static IniFile parse(std::string_view text);

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // Replaces the key's first line in the section, or appends the key (and the section).
    // A value holding a line break cannot be stored and throws Error.
    void setValue(std::string_view section, std::string_view key, std::string_view value);

    std::string text() const;
    // Written atomically: a failed write leaves the old file as it was.
    void save(const std::string& path) const;

private:
    struct Line {
        std::string text;
        std::string section; // the section the line belongs to, as written
        std::string key;     // empty unless the line is "key=value"
    };
    std::vector<Line> m_lines;
};

} // namespace lumigraf
