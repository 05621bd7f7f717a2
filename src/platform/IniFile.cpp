/*
 * Keeps an INI file as a list of lines, each with its text, so that changing one key leaves
 * comments, blank lines and order in place. parse tags each line with its section and key, value
 * and setValue search those tags from the top, and text joins the lines again for save. What
 * setValue changes stays in memory until save is called.
 */
#include "IniFile.h"

#include "AtomicFile.h"
#include "Error.h"
#include "FileRead.h"

#include <algorithm>

namespace lumigraf {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Folds only A to Z, so the bytes of non-ASCII names must match exactly.
bool sameName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// "[name]" gives name; anything else gives nothing.
std::optional<std::string_view> sectionHeader(std::string_view line) {
    line = trimmed(line);
    if (line.size() < 2 || line.front() != '[') {
        return std::nullopt;
    }
    // The first "]" ends the name and whatever follows it is ignored: "[ Setup ] x" gives "Setup".
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return trimmed(line.substr(1, close - 1));
}

bool isComment(std::string_view line) {
    line = trimmed(line);
    return !line.empty() && (line.front() == ';' || line.front() == '#');
}

} // namespace

IniFile IniFile::load(const std::string& path) {
    Bytes data;
    try {
        data = readRegularFile(path);
    } catch (const Error&) {
        return {};
    }
    return parse(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

IniFile IniFile::parse(std::string_view text) {
    // A UTF-8 byte order mark would otherwise stick to the first line and hide a "[" there.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    IniFile file;
    std::string section;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        Line entry{std::string(line), {}, {}};
        if (const auto header = sectionHeader(line)) {
            section = *header;
        } else if (!isComment(line)) {
            // The first "=" splits the line, so "a=b=c" is key "a" with value "b=c". A line like
            // "=x" leaves the key empty, and value and setValue pass over it.
            const std::size_t equals = line.find('=');
            if (equals != std::string_view::npos) {
                entry.key = trimmed(line.substr(0, equals));
            }
        }
        // A header line carries the section it opens, which lets setValue find a section that has
        // no keys yet.
        entry.section = section;
        file.m_lines.push_back(std::move(entry));
    }
    return file;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    for (const Line& line : m_lines) {
        if (!line.key.empty() && sameName(line.section, section) && sameName(line.key, key)) {
            std::string_view value =
                trimmed(std::string_view(line.text).substr(line.text.find('=') + 1));
            // The length test keeps a lone quote from counting as both ends of a pair.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                value = value.substr(1, value.size() - 2);
            }
            return std::string(value);
        }
    }
    return std::nullopt;
}

void IniFile::setValue(std::string_view section, std::string_view key, std::string_view value) {
    // A line break would turn the entry into two lines once the saved text is parsed again.
    if (value.find_first_of("\r\n") != std::string_view::npos) {
        throw Error("The setting " + std::string(key) + " cannot hold a line break.");
    }
    const std::string text = std::string(key) + "=" + std::string(value);
    auto lastOfSection = m_lines.end();
    for (auto line = m_lines.begin(); line != m_lines.end(); ++line) {
        if (!sameName(line->section, section)) {
            continue;
        }
        // Later duplicates stay as they are; value also stops at the first match, so it sees the
        // new text.
        if (!line->key.empty() && sameName(line->key, key)) {
            line->text = text;
            return;
        }
        // Blank lines at the end of a section stay after a key added to it.
        if (!trimmed(line->text).empty()) {
            lastOfSection = line;
        }
    }
    if (lastOfSection == m_lines.end()) {
        m_lines.push_back({"[" + std::string(section) + "]", std::string(section), {}});
        m_lines.push_back({text, std::string(section), std::string(key)});
        return;
    }
    // With the lines "[A]", "x=1", "" and "[B]", a key added to A lands right after "x=1", before
    // the blank line.
    m_lines.insert(lastOfSection + 1, {text, lastOfSection->section, std::string(key)});
}

std::string IniFile::text() const {
    std::string text;
    for (const Line& line : m_lines) {
        text += line.text;
        text += '\n';
    }
    return text;
}

void IniFile::save(const std::string& path) const {
    const std::string bytes = text();
    writeFileAtomically(path, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

} // namespace lumigraf
