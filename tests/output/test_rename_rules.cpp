/*
 * Checks the rules that turn a list of picture names into new names by means of a pattern, a
 * counter and a choice of letter case. RenameRules holds these settings, and preview applies them
 * in list order, so a picture's counter depends on its position. The start value can be typed or
 * stepped, and those calls return messages for input they refuse. storeInto and loadLayer carry
 * the rules to and from a TNameLayer, which keeps less of a letter start than the rules do.
 * Counter letters and pattern expansion are also tested on their own.
 */
#include "layers/SimpleLayers.h"
#include "output/RenameRules.h"

#include <gtest/gtest.h>

using namespace lumigraf;

namespace {

// Runs the preview and keeps the new names in list order, so that a test can compare a whole batch
// at once.
std::vector<std::string> newNames(const RenameRules& rules, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const RenameRow& row : rules.preview(names)) {
        out.push_back(row.newName);
    }
    return out;
}

} // namespace

TEST(LetterCounter, IsPlainBaseTwentySixWithAAsZero) {
    // "A" is the digit zero, so "Z" is followed by "BA" and not by "AA" as in spreadsheet columns.
    // 27 is 1 * 26 + 1 and gives "BB"; 675 is 25 * 26 + 25 and gives "ZZ".
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {0, "A"}, {25, "Z"}, {26, "BA"}, {27, "BB"}, {675, "ZZ"}, {676, "BAA"}};
    for (const auto& [value, letters] : cases) {
        EXPECT_EQ(letterCounter(value), letters) << value;
        EXPECT_EQ(letterValue(letters), value) << letters;
    }
    EXPECT_EQ(letterValue(""), 0);
    EXPECT_EQ(letterValue("AAB"), 1); // leading "A"s are zeros
}

TEST(ExpandPattern, StarsRunsAndOtherCharacters) {
    struct Case {
        const char* pattern;
        std::int64_t counter;
        bool letters;
        const char* expected;
    };
    // "*" stands for the old name, here "pic", and a run of "#" for the counter, filled up to the
    // length of the run. Digits are filled with "0" and letters with "A", the zero of each system:
    // 27 is "BB" and takes three places as "ABB".
    const std::vector<Case> cases = {
        {"###", 7, false, "007"},
        {"##", 123, false, "123"}, // never cut
        {"###", 27, true, "ABB"},
        {"P##", 25, true, "PAZ"},
        {"*_#", 4, false, "pic_4"},
        {"#-*-##", 3, false, "3-pic-03"}, // one counter for all runs
        {"no counter", 9, false, "no counter"},
        {"###", -7, false, "-07"}, // negative starts: the sign counts towards the width
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExpandPattern("pic", c.pattern, c.counter, c.letters), c.expected) << c.pattern;
    }
}

TEST(RenameRules, PreviewExampleWithStepAndLowercase) {
    RenameRules rules;
    rules.setNamePattern("Trip_###");
    // An empty list of messages means the text was accepted.
    EXPECT_TRUE(rules.setStartText("5").empty());
    rules.setStepText("10");
    rules.setCaseText("All to Lowercase");
    // The counter is start + position * step, so the three names get 5, 15 and 25, filled to three
    // digits by "###". Lower case applies to the finished name: it changes the "T" from the
    // pattern as well as the "JPG" from the source.
    const auto rows = rules.preview({"DSC001.jpg", "DSC002.JPG", "notes"});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].oldName, "DSC001.jpg");
    EXPECT_EQ(rows[0].newName, "trip_005.jpg");
    EXPECT_EQ(rows[1].newName, "trip_015.jpg");
    // A source name without an extension gets neither a dot nor an extension.
    EXPECT_EQ(rows[2].newName, "trip_025");
}

TEST(RenameRules, LetterModeCountsOnPastZ) {
    RenameRules rules;
    rules.setLetterMode(true);
    EXPECT_TRUE(rules.setStartText("Z").empty());
    rules.setNamePattern("P##");
    // "Z" is 25, so the pictures get 25, 26 and 27. "##" fills "Z" up to "AZ", while "BA" and "BB"
    // already have two places.
    EXPECT_EQ(newNames(rules, {"a.jpg", "b.jpg", "c.jpg"}),
              (std::vector<std::string>{"PAZ.jpg", "PBA.jpg", "PBB.jpg"}));
}

TEST(RenameRules, CaseModesTouchOnlyAsciiLettersOfTheirPart) {
    // "É" and "é" lie outside ASCII and keep their form in both directions, which is why capitals
    // give "ÉTé" and lower case leaves "Été" alone.
    const std::string name = "Été_Photo.JpG";
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"No Change", "Été_Photo.JpG"},
        {"File name to Capital", "ÉTé_PHOTO.JpG"},
        {"File name to Lowercase", "Été_photo.JpG"},
        {"Extension to Capital", "Été_Photo.JPG"},
        {"Extension to Lowercase", "Été_Photo.jpg"},
        {"All to Capital", "ÉTé_PHOTO.JPG"},
        {"All to Lowercase", "Été_photo.jpg"},
        {"Something typed", "Été_Photo.JpG"}, // a text naming no entry changes nothing
    };
    for (const auto& [mode, expected] : cases) {
        RenameRules rules;
        rules.setNamePattern("*");
        rules.setCaseText(mode);
        EXPECT_EQ(newNames(rules, {name}).front(), expected) << mode;
    }
    // A name without a "." keeps no extension, whatever the case choice.
    RenameRules rules;
    rules.setNamePattern("*");
    rules.setCaseText("Extension to Capital");
    EXPECT_EQ(newNames(rules, {"notes"}).front(), "notes");
}

TEST(RenameRules, StepZeroGivesEveryPictureTheSameCounter) {
    RenameRules rules;
    rules.setNamePattern("x#");
    rules.setStep(0);
    // The preview shows equal names as they come out and does not number or drop duplicates.
    EXPECT_EQ(newNames(rules, {"a.png", "b.png"}), (std::vector<std::string>{"x0.png", "x0.png"}));
    rules.setStepText("not a number"); // counts as 1
    EXPECT_EQ(newNames(rules, {"a.png", "b.png"}), (std::vector<std::string>{"x0.png", "x1.png"}));
}

TEST(RenameRules, StartValueRulesAndTheirMessages) {
    RenameRules rules;
    // Digits: what does not read as a number, and -1 itself, fall back to 0.
    for (const char* bad : {"abc", "", "-1", "1.5"}) {
        // In digit mode a refused text brings one message however many characters are wrong: "abc"
        // gives one, not three.
        const auto messages = rules.setStartText(bad);
        ASSERT_EQ(messages.size(), 1u) << bad;
        // The leading spaces belong to the message and are compared with it.
        EXPECT_EQ(messages[0], "         Please import a valid digit.");
        EXPECT_EQ(rules.startText(), "0");
        EXPECT_EQ(rules.counterStart(), 0);
    }
    EXPECT_TRUE(rules.setStartText("-5").empty()); // other negative starts are taken
    EXPECT_EQ(rules.counterStart(), -5);

    // The down arrow at 0 gives -1: refused, the start stays 0.
    rules.setStartText("0");
    auto messages = rules.stepStart(-1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], RenameRules::kInvalidDigit);
    EXPECT_EQ(rules.counterStart(), 0);

    // Letters: shown in upper case; each character that is not a letter says so once.
    rules.setLetterMode(true);
    messages = rules.setStartText("b1");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "         Please import an alphabet.");
    // The whole text is dropped, not just the bad character: "b1" does not become "B".
    EXPECT_EQ(rules.startText(), "A");
    EXPECT_EQ(rules.setStartText("a-1").size(), 2u);
    EXPECT_TRUE(rules.setStartText("ba").empty());
    EXPECT_EQ(rules.startText(), "BA");
    // "BA" is 1 * 26 + 0.
    EXPECT_EQ(rules.counterStart(), 26);
    // Empty text is accepted in letter mode and counts as 0, while digit mode above answers it
    // with a message.
    EXPECT_TRUE(rules.setStartText("").empty());
    EXPECT_EQ(rules.counterStart(), 0);
    // The down arrow below "A" is refused the same way.
    EXPECT_EQ(rules.stepStart(-1).size(), 1u);
    EXPECT_EQ(rules.startText(), "A");
    EXPECT_TRUE(rules.stepStart(+1).empty());
    EXPECT_EQ(rules.startText(), "B");
}

TEST(RenameRules, SwitchingModeKeepsTheStartValue) {
    RenameRules rules;
    rules.setStartText("27");
    rules.setLetterMode(true);
    // The value stays the same and just its spelling changes: 27 is 1 * 26 + 1, which reads "BB".
    EXPECT_EQ(rules.startText(), "BB");
    EXPECT_EQ(rules.counterStart(), 27);
    rules.setLetterMode(false);
    EXPECT_EQ(rules.startText(), "27");
}

TEST(RenameRules, DefaultsComeFromTheFirstPictureAndKeepTheCase) {
    RenameRules rules;
    rules.setCaseText("All to Capital");
    rules.setLetterMode(true);
    rules.setStartText("C");
    rules.setStep(5);
    rules.resetDefaults("holiday.2019.jpg");
    // The name is split at its last dot, so "holiday.2019" stays whole and gets "###" appended.
    EXPECT_EQ(rules.namePattern(), "holiday.2019###");
    EXPECT_EQ(rules.extensionPattern(), "*");
    EXPECT_FALSE(rules.letterMode());
    EXPECT_EQ(rules.startText(), "0");
    EXPECT_EQ(rules.step(), 1);
    // Of the settings changed above, the case choice is the one that survives the reset.
    EXPECT_EQ(rules.caseText(), "All to Capital");
    rules.resetDefaults("notes");
    EXPECT_EQ(rules.namePattern(), "notes###");
}

TEST(RenameRules, LayerKeepsOnlyTheFirstLetterOfALetterStart) {
    RenameRules rules;
    rules.setLetterMode(true);
    rules.setStartText("BA");
    rules.setNamePattern("P#");
    EXPECT_EQ(newNames(rules, {"a.jpg"}).front(), "PBA.jpg"); // the panel counts from 26
    // The case modes have numbers as well as texts; 3 comes back below as "Extension to Capital".
    rules.setCaseMode(3);
    TNameLayer layer;
    rules.storeInto(layer);
    EXPECT_EQ(layer.Settings.AlphaSerial, 1);
    EXPECT_EQ(layer.Settings.DigitSerial, 0);
    // The layer holds a single letter, so the start "BA", which is 26, is reduced to 'B'.
    EXPECT_EQ(layer.Settings.StartLetter, 'B');
    EXPECT_EQ(layer.Settings.CaseMode, 3);
    EXPECT_EQ(layer.NamePattern, "P#");

    RenameRules restored;
    restored.loadLayer(layer);
    EXPECT_TRUE(restored.letterMode());
    // Storing and loading is therefore not a full round trip: the counter now starts at 1 instead
    // of 26, and the same pattern gives "PB" where it gave "PBA" before.
    EXPECT_EQ(restored.counterStart(), 1); // "B"
    EXPECT_EQ(restored.caseText(), "Extension to Capital");
    EXPECT_EQ(newNames(restored, {"a.jpg"}).front(), "PB.JPG");
}

// A layer's start may be any 32-bit number and its step up to 10000: the counters of
// a long batch run past the 32-bit range without wrapping.
TEST(RenameRules, CountersOfExtremeLayersRunPastThirtyTwoBits) {
    struct Case {
        std::int32_t start;
        std::int32_t step;
        std::vector<std::string> names;
    };
    // The lowest 32-bit number is written as -2147483647 - 1 because 2147483648 does not fit an
    // int before the minus sign is applied.
    const Case cases[] = {
        {2147483647, 10000, {"P2147483647.jpg", "P2147493647.jpg", "P2147503647.jpg"}},
        {-2147483647 - 1, 10000, {"P-2147483648.jpg", "P-2147473648.jpg", "P-2147463648.jpg"}},
        {-2147483647 - 1, 0, {"P-2147483648.jpg", "P-2147483648.jpg", "P-2147483648.jpg"}},
    };
    for (const Case& c : cases) {
        TNameLayer layer;
        layer.Settings.DigitSerial = 1;
        layer.Settings.StartNumber = c.start;
        layer.Settings.Step = c.step;
        layer.NamePattern = "P#";
        RenameRules rules;
        rules.loadLayer(layer);
        // 2147483647 + 10000 is 2147493647, already past the 32-bit range, so the layer's fields
        // have to be widened before the counter is calculated.
        EXPECT_EQ(newNames(rules, {"a.jpg", "b.jpg", "c.jpg"}), c.names) << c.start;
    }
}
