/*
 * Expands placeholders for fixed picture facts and a fixed clock, so the expected lines can be
 * written as literals. facts supplies the picture's values and fixedTime stands in for the clock
 * that ExpandMacros calls for the current time. The tests go from single placeholders to the order
 * in which kinds are replaced, line breaks inside values and repeated clock reads. currentTimeText
 * is checked for its form alone, because its value changes.
 */
#include "layers/TextMacros.h"

#include <gtest/gtest.h>
#include <regex>

using namespace lumigraf;

namespace {

using Lines = std::vector<std::string>;

// The two dates differ in separators and in seconds, so a mix-up of PTIME and OTIME would show in
// the result.
PictureFacts facts() {
    PictureFacts picture;
    picture.fileName = "IMG_0042.JPG";
    picture.sizeText = "1024 x 768";
    picture.exif.DateTime = "2008-05-01 10:20:30";
    picture.exif.DateTimeOriginal = "2008:05:01 10:20:29";
    picture.exif.Make = "Canon";
    picture.exif.Model = "EOS 5D";
    picture.exif.Copyright = "(c) Ann";
    picture.exif.Software = "Firmware 1.1";
    picture.exif.Artist = "Ann Lee";
    return picture;
}

std::string fixedTime() {
    return "2026:12:15 09:08:07";
}

} // namespace

TEST(ExpandMacros, EveryPlaceholderAndUnknownCodes) {
    struct Case {
        Lines text;
        Lines expected;
    };
    const std::vector<Case> cases = {
        {{"</%NAME*\\>"}, {"IMG_0042.JPG"}},
        {{"</%SIZE*\\>"}, {"1024 x 768"}},
        {{"</%STIME*\\>"}, {"2026:12:15 09:08:07"}},
        {{"</%PTIME*\\>"}, {"2008-05-01 10:20:30"}},
        {{"</%OTIME*\\>"}, {"2008:05:01 10:20:29"}},
        {{"</%MRE*\\> </%MND*\\>"}, {"Canon EOS 5D"}},
        {{"</%CR*\\>|</%SW*\\>|</%A*\\>"}, {"(c) Ann|Firmware 1.1|Ann Lee"}},
        {{"</%NAME*\\> and </%NAME*\\>"}, {"IMG_0042.JPG and IMG_0042.JPG"}},
        {{"</%name*\\>", "</%FOO*\\>", "</%A*>"}, {"</%name*\\>", "</%FOO*\\>", "</%A*>"}},
        {{"</%NA", "ME*\\>"}, {"</%NA", "ME*\\>"}}, // split across lines: not a placeholder
        {{"\xC2\xA9 </%A*\\> \xE2\x84\xA2"}, {"\xC2\xA9 Ann Lee \xE2\x84\xA2"}},
        {{}, {}},
        {{""}, {""}},
    };
    for (const Case& c : cases) {
        // The case without lines has no front element, so the label falls back to an empty text.
        EXPECT_EQ(ExpandMacros(c.text, facts(), fixedTime), c.expected)
            << (c.text.empty() ? "" : c.text.front());
    }
}

TEST(ExpandMacros, PictureWithoutExifShowsBlanksAndItsDate) {
    PictureFacts picture;
    picture.exif.DateTime = "2024-01-02 03:04:05"; // the file's creation time
    EXPECT_EQ(ExpandMacros({"Shot by </%A*\\> on </%PTIME*\\>"}, picture, fixedTime),
              Lines{"Shot by  on 2024-01-02 03:04:05"});
}

TEST(ExpandMacros, ValuesAreNotExpandedForTheirOwnKindButLaterKindsSeeThem) {
    PictureFacts picture = facts();
    picture.exif.Artist = "</%A*\\>";
    EXPECT_EQ(ExpandMacros({"</%A*\\>"}, picture, fixedTime), Lines{"</%A*\\>"});
    // A file name holding a later kind's placeholder is expanded by that kind.
    picture.fileName = "by </%A*\\>";
    picture.exif.Artist = "Ann";
    EXPECT_EQ(ExpandMacros({"</%NAME*\\>"}, picture, fixedTime), Lines{"by Ann"});
    // An earlier kind does not see a later kind's value.
    picture.exif.Artist = "</%NAME*\\>";
    EXPECT_EQ(ExpandMacros({"</%A*\\>"}, picture, fixedTime), Lines{"</%NAME*\\>"});
}

TEST(ExpandMacros, LineBreaksInValuesAddLines) {
    PictureFacts picture = facts();
    picture.exif.Copyright = "first\r\nsecond";
    // The carriage return and line feed count as one break. Text before the placeholder stays on
    // the first new line and text after it goes to the second.
    EXPECT_EQ(ExpandMacros({"a </%CR*\\> b", "next"}, picture, fixedTime),
              (Lines{"a first", "second b", "next"}));
}

TEST(ExpandMacros, CurrentTimeIsReadForEveryOccurrence) {
    int calls = 0;
    const auto counting = [&calls] { return std::to_string(++calls); };
    // A value read once and reused would give 1-1, and reading from right to left would give 2-1.
    EXPECT_EQ(ExpandMacros({"</%STIME*\\>-</%STIME*\\>"}, facts(), counting), Lines{"1-2"});
    EXPECT_TRUE(
        std::regex_match(currentTimeText(), std::regex(R"(\d{4}:\d{2}:\d{2} \d{2}:\d{2}:\d{2})")));
}
