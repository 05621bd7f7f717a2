/*
 * Turns picture names into new names by expanding patterns around a serial counter, and holds the
 * state of the panel that drives this. A start value that is typed, stepped, loaded or carried
 * over from a mode change goes through setStartText, which keeps the shown text and the number
 * together; it reads them by m_letters, so the mode must be set before it is called. For a
 * preview, row works out the counter from the position, expands both patterns and changes the case
 * last. loadLayer and storeInto carry the same state from and to a layer.
 */
#include "RenameRules.h"

#include "layers/SimpleLayers.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

namespace lumigraf {

namespace {

bool isUpperLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

// Plain range tests do not depend on the locale and, unlike std::toupper, are defined for negative
// char values.
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only the letters a-z and A-Z change: bytes of other scripts stay as they are.
void changeCase(std::string& text, bool toUpper) {
    for (char& c : text) {
        c = toUpper ? upper(c) : lower(c);
    }
}

// A whole number of the 32-bit range with an optional sign, or nothing.
std::optional<std::int32_t> parseInt(const std::string& text) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars accepts a minus sign but no plus, so a leading plus is stepped over first.
    if (begin != end && *begin == '+') {
        ++begin;
    }
    std::int32_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // The number must fill the whole text: "12a" stops early, an empty text or a lone "+" leaves
    // nothing to read, and 2147483648 is out of range.
    if (error != std::errc() || stop != end || begin == end) {
        return std::nullopt;
    }
    return value;
}

// The width is capped at 24 so that the text and its terminator fit the buffer; a 64-bit number
// itself takes at most 20 characters.
std::string digitCounter(std::int64_t value, std::size_t width) {
    char buffer[32];
    // printf fills after the sign: width 3 gives -07.
    std::snprintf(buffer, sizeof buffer, "%0*lld",
                  static_cast<int>(std::min<std::size_t>(width, 24)),
                  static_cast<long long>(value));
    return buffer;
}

} // namespace

std::string letterCounter(std::int64_t value) {
    if (value < 0) {
        return "-" + letterCounter(-value);
    }
    std::string letters;
    // The lowest digit comes out first, so each one goes in at the front: 27 gives B (27 % 26 =
    // 1), then B again from 27 / 26 = 1, hence "BB". Testing after the body lets 0 still give "A".
    do {
        letters.insert(letters.begin(), static_cast<char>('A' + value % 26));
        value /= 26;
    } while (value > 0);
    return letters;
}

// Characters are not checked here; setStartText has already refused anything but letters when it
// calls this.
std::int64_t letterValue(std::string_view letters) {
    std::int64_t value = 0;
    for (const char c : letters) {
        value = value * 26 + (upper(c) - 'A');
    }
    return value;
}

std::string ExpandPattern(std::string_view source, std::string_view pattern, std::int64_t counter,
                          bool letters) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '*') {
            out += source;
            ++i;
        } else if (c == '#') {
            std::size_t run = 0;
            // A run is consumed whole and gives one number, while separate runs repeat the
            // counter: "a##b#" with 7 gives "a07b7".
            while (i < pattern.size() && pattern[i] == '#') {
                ++run;
                ++i;
            }
            if (letters) {
                std::string text = letterCounter(counter);
                // "A" is the zero digit, so filling with it keeps the value: 27 in a run of three
                // gives "ABB".
                if (text.size() < run) {
                    text.insert(0, run - text.size(), 'A');
                }
                out += text;
            } else {
                out += digitCounter(counter, run);
            }
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

void RenameRules::setLetterMode(bool letters) {
    // The mode is switched first because setStartText parses by it. Its messages are dropped here.
    m_letters = letters;
    setStartText(letters ? letterCounter(m_counterStart) : std::to_string(m_counterStart));
}

std::vector<std::string> RenameRules::setStartText(const std::string& text) {
    std::vector<std::string> messages;
    if (!m_letters) {
        // A text that does not parse and a typed -1 share this value, so both are refused and
        // reset the start to 0.
        const std::int32_t value = parseInt(text).value_or(-1);
        if (value == -1) {
            messages.emplace_back(kInvalidDigit);
            m_counterStart = 0;
            m_startText = "0";
        } else {
            m_counterStart = value;
            // The text stays as typed: "007" is still shown that way while the counter starts at
            // 7.
            m_startText = text;
        }
        return messages;
    }
    std::string shown = text;
    changeCase(shown, true);
    bool refused = false;
    // The loop goes on after a refusal, since each bad character adds its own message.
    for (const char c : shown) {
        if (!isUpperLetter(c)) {
            messages.emplace_back(kInvalidAlphabet);
            refused = true;
        }
    }
    if (refused) {
        shown = "A";
    }
    // A letter string too long for the counter counts from its last six letters'
    // worth: 26^6 is the most that stays clear of overflow after many steps.
    const std::string_view digits =
        shown.size() > 6 ? std::string_view(shown).substr(shown.size() - 6) : shown;
    // Six letters give at most 26^6 - 1 = 308915775, which fits 32 bits. The box still shows the
    // full text.
    m_counterStart = static_cast<std::int32_t>(letterValue(digits));
    m_startText = shown;
    return messages;
}

std::vector<std::string> RenameRules::stepStart(int delta) {
    // The sum is taken in 64 bits so that stepping past the 32-bit limits cannot overflow;
    // setStartText then refuses the text in digit mode. Stepping down from 0 gives "-1", which is
    // refused too and leaves 0.
    const std::int64_t next = std::int64_t(m_counterStart) + delta;
    if (m_letters) {
        // Below "A" there is no letter: the character before it is refused.
        return setStartText(next < 0 ? std::string("@") : letterCounter(next));
    }
    return setStartText(std::to_string(next));
}

int RenameRules::step() const {
    return parseInt(m_stepText).value_or(1);
}

void RenameRules::setCaseMode(int index) {
    // An index outside the list leaves the current choice alone.
    if (index >= 0 && index < static_cast<int>(kCaseModeTexts.size())) {
        m_caseText = kCaseModeTexts[static_cast<std::size_t>(index)];
    }
}

int RenameRules::caseIndex() const {
    for (std::size_t i = 0; i < kCaseModeTexts.size(); ++i) {
        if (m_caseText == kCaseModeTexts[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void RenameRules::resetDefaults(const std::string& firstPictureName) {
    // The last dot counts: "a.b.jpg" gives the pattern "a.b###".
    const std::size_t dot = firstPictureName.rfind('.');
    m_namePattern =
        (dot == std::string::npos ? firstPictureName : firstPictureName.substr(0, dot)) + "###";
    m_extensionPattern = "*";
    m_counterStart = 0;
    m_stepText = "1";
    m_letters = false;
    m_startText = "0";
}

// With start 5, step 10 and the patterns "*_###" and "*", "sun.JPG" at position 2 gets the counter
// 25 and becomes "sun_025.JPG".
RenameRow RenameRules::row(std::size_t position, const std::string& name) const {
    // A case text that names no entry (-1) is treated as No Change.
    const auto mode = static_cast<CaseMode>(std::max(caseIndex(), 0));
    const bool nameUpper = mode == CaseMode::NameUpper || mode == CaseMode::AllUpper;
    const bool nameLower = mode == CaseMode::NameLower || mode == CaseMode::AllLower;
    const bool extUpper = mode == CaseMode::ExtensionUpper || mode == CaseMode::AllUpper;
    const bool extLower = mode == CaseMode::ExtensionLower || mode == CaseMode::AllLower;
    // Wide enough for any start and step over any number of rows a list can hold.
    const std::int64_t counter =
        std::int64_t(m_counterStart) + std::int64_t(step()) * static_cast<std::int64_t>(position);
    const std::size_t dot = name.rfind('.');
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    std::string newBase = ExpandPattern(base, m_namePattern, counter, m_letters);
    std::string newExt = ExpandPattern(ext, m_extensionPattern, counter, m_letters);
    // The dot was cut off with the old extension and returns only when there is something to
    // follow it, so an empty extension leaves no trailing dot.
    if (!newExt.empty()) {
        newExt.insert(0, ".");
    }
    // The case changes after expansion, so it also reaches the pattern's own text and letter
    // counters: "BA" becomes "ba" under a lower case choice.
    if (nameUpper || nameLower) {
        changeCase(newBase, nameUpper);
    }
    if (extUpper || extLower) {
        changeCase(newExt, extUpper);
    }
    return {name, newBase + newExt};
}

std::vector<RenameRow> RenameRules::preview(const std::vector<std::string>& names) const {
    std::vector<RenameRow> rows;
    rows.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        rows.push_back(row(i, names[i]));
    }
    return rows;
}

void RenameRules::loadLayer(const TNameLayer& layer) {
    // Digits win when both flags or neither are set. This must come before setStartText below,
    // which parses by the mode.
    m_letters = layer.Settings.AlphaSerial != 0 && layer.Settings.DigitSerial == 0;
    setStep(layer.Settings.Step);
    setCaseMode(layer.Settings.CaseMode);
    m_namePattern = layer.NamePattern;
    m_extensionPattern = layer.ExtensionPattern;
    if (m_letters) {
        const char letter = static_cast<char>(layer.Settings.StartLetter);
        // A zero letter means none was stored and starts at "A"; a lower case one is raised by
        // setStartText.
        setStartText(letter == 0 ? std::string("A") : std::string(1, letter));
    } else {
        setStartText(std::to_string(layer.Settings.StartNumber));
    }
}

void RenameRules::storeInto(TNameLayer& layer) const {
    layer.Settings.DigitSerial = m_letters ? 0 : 1;
    layer.Settings.AlphaSerial = m_letters ? 1 : 0;
    layer.Settings.StartNumber = m_letters ? 0 : parseInt(m_startText).value_or(0);
    // A start of "BA" (26) is stored as "B" and loads again as 1.
    layer.Settings.StartLetter =
        m_letters && !m_startText.empty() ? static_cast<std::uint8_t>(m_startText.front()) : 0;
    layer.Settings.Step = step();
    layer.Settings.CaseMode = std::max(caseIndex(), 0);
    layer.NamePattern = m_namePattern;
    layer.ExtensionPattern = m_extensionPattern;
}

} // namespace lumigraf
