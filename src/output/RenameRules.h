#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumigraf {

class TNameLayer;

// The case choices of the rename panel, in the order of its list.
enum class CaseMode {
    NoChange,
    NameUpper,
    NameLower,
    ExtensionUpper,
    ExtensionLower,
    AllUpper,
    AllLower,
};
inline constexpr std::array<const char*, 7> kCaseModeTexts = {"No Change",
                                                              "File name to Capital",
                                                              "File name to Lowercase",
                                                              "Extension to Capital",
                                                              "Extension to Lowercase",
                                                              "All to Capital",
                                                              "All to Lowercase"};

// Letter counters: plain base 26 with "A" as zero, most significant letter first
// (0 -> A, 25 -> Z, 26 -> BA, 676 -> BAA). A negative number gets a leading "-".
std::string letterCounter(std::int64_t value);
// The value of a string of letters A-Z read the same way ("BA" -> 26, "" -> 0).
std::int64_t letterValue(std::string_view letters);

// Expands a name pattern: "*" gives source, a run of k "#" the counter filled on
// the left to k characters ("0" for digits, "A" for letters; never cut), anything
// else stands as it is.
std::string ExpandPattern(std::string_view source, std::string_view pattern, std::int64_t counter,
                          bool letters);

struct RenameRow {
    std::string oldName;
    std::string newName;
};

// The rename panel without its widgets: the serial counter, the two patterns, the
// case choice, the preview of old and new names, and the rules that guard the
// start value. Setters that refuse a value return the messages to show, in order.
class RenameRules {
public:
    static constexpr const char* kInvalidDigit = "         Please import a valid digit.";
    static constexpr const char* kInvalidAlphabet = "         Please import an alphabet.";

    bool letterMode() const { return m_letters; }
    // Shows the unchanged start value in the new mode (decimal or letters).
    void setLetterMode(bool letters);

    // The start box as shown, and the number it stands for.
    const std::string& startText() const { return m_startText; }
    std::int32_t counterStart() const { return m_counterStart; }
    // The start box changed: digits must read as a number other than -1; letters
    // are shown in upper case and every character that is not a letter refuses the
    // text (one message each) and makes it "A".
    std::vector<std::string> setStartText(const std::string& text);
    // The arrows beside the start box: +1 or -1, shown in the current mode.
    std::vector<std::string> stepStart(int delta);

    // The "Increasing" box: a text that does not read as a number counts as 1.
    void setStepText(const std::string& text) { m_stepText = text; }
    void setStep(int step) { m_stepText = std::to_string(step); }
    int step() const;

    const std::string& namePattern() const { return m_namePattern; }
    void setNamePattern(const std::string& pattern) { m_namePattern = pattern; }
    const std::string& extensionPattern() const { return m_extensionPattern; }
    void setExtensionPattern(const std::string& pattern) { m_extensionPattern = pattern; }

    // The case choice as its list shows it; a text naming no entry changes nothing.
    const std::string& caseText() const { return m_caseText; }
    void setCaseText(const std::string& text) { m_caseText = text; }
    void setCaseMode(int index);
    // The entry index of the case text, -1 when it names none.
    int caseIndex() const;

    // The reset button: pattern = the first picture's name without its extension
    // followed by "###", extension pattern "*", digits from 0 in steps of 1. The
    // case choice stays.
    void resetDefaults(const std::string& firstPictureName);

    // One row per picture name (with extension), in list order.
    std::vector<RenameRow> preview(const std::vector<std::string>& names) const;
    // The row at `position` of the preview for a picture named `name`.
    RenameRow row(std::size_t position, const std::string& name) const;

    // Fills the panel from a rename layer, and a layer from the panel (as its OK
    // button does: only the first letter of a letter start is kept).
    void loadLayer(const TNameLayer& layer);
    void storeInto(TNameLayer& layer) const;

private:
    bool m_letters = false;
    std::string m_startText = "0";
    std::int32_t m_counterStart = 0;
    std::string m_stepText = "1";
    std::string m_namePattern;
    std::string m_extensionPattern = "*";
    std::string m_caseText = kCaseModeTexts[0];
};

} // namespace lumigraf
