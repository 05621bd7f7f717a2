/*
 * Checks the answer flags, button places and message text of a yes/no question, and the reading of
 * two setup values, through plain calls that need no window. The answer test runs once per table
 * row, and a row holds the flags that one button must leave behind. The setup tests pin what bad
 * text turns into: a default or a limit for the text size, no value at all for the GIF option.
 */
#include "app/dialogs/SureLogic.h"
#include "platform/SetupValues.h"

#include <gtest/gtest.h>

using namespace lumigraf;

namespace {

struct AnswerCase {
    SureButton button;
    std::uint8_t yes, yesToAll, cancelled;
};

class SureAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(SureAnswers, EachButtonLeavesItsAnswers) {
    SureState state;
    // Answers of an earlier question must not leak into this one.
    state.SureAnswerYes = state.SureYesToAll = state.SureCancelled = 1;
    SureLogic logic(state);
    // The flags are read only after both calls, so a 0 in the table shows that the 1 set above was
    // cleared on the way.
    logic.activate();
    logic.release(GetParam().button);
    EXPECT_EQ(state.SureAnswerYes, GetParam().yes);
    EXPECT_EQ(state.SureYesToAll, GetParam().yesToAll);
    EXPECT_EQ(state.SureCancelled, GetParam().cancelled);
}

// Cases are named by index, from 0 for Ok to 4 for Close, so a row put in the middle renames those
// after it.
INSTANTIATE_TEST_SUITE_P(
    Buttons, SureAnswers,
    testing::Values(AnswerCase{SureButton::Ok, 1, 0, 0}, AnswerCase{SureButton::YesToAll, 1, 1, 0},
                    AnswerCase{SureButton::No, 0, 0, 0}, AnswerCase{SureButton::Cancel, 0, 0, 1},
                    AnswerCase{SureButton::Close, 0, 0, 0}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::to_string(info.index); });

TEST(SureLayout, ButtonsAndPlacesPerMode) {
    const auto places = [](std::int32_t mode) {
        std::vector<std::pair<SureButton, int>> result;
        for (const auto& place : sureButtonLayout(mode)) {
            result.emplace_back(place.button, place.x);
        }
        return result;
    };
    using P = std::vector<std::pair<SureButton, int>>;
    EXPECT_EQ(places(0), (P{{SureButton::Ok, 96}, {SureButton::Cancel, 192}}));
    EXPECT_EQ(places(1), (P{{SureButton::Ok, 142}}));
    EXPECT_EQ(places(2), (P{{SureButton::Ok, 32},
                            {SureButton::YesToAll, 107},
                            {SureButton::No, 182},
                            {SureButton::Cancel, 257}}));
    EXPECT_EQ(places(7), places(1)) << "an unknown mode can still be answered";
    EXPECT_EQ(places(-1), places(1));
}

TEST(SureMessage, CarriageReturnsBreakLines) {
    EXPECT_EQ(sureMessageText("There is no change on images. Please make related \r"
                              "setting become effective."),
              "There is no change on images. Please make related \nsetting become effective.");
    // A "\r\n" pair makes one break, not two.
    EXPECT_EQ(sureMessageText("a\r\nb\nc"), "a\nb\nc");
    EXPECT_EQ(sureMessageText("          Please select output folder!"),
              "          Please select output folder!");
}

TEST(SetupValues, DisplayTextSize) {
    // Numbers outside 0 to 100 move to the nearer limit, while unreadable text gives 12. The row
    // of nines does not fit 64 bits and counts as unreadable, so it gives 12 and not 100.
    const std::pair<std::string, int> cases[] = {
        {"12", 12},
        {"0", 0},
        {"100", 100},
        {" 30 ", 30},
        {"+7", 7},
        {"101", 100},
        {"-5", 0},
        {"", 12},
        {"abc", 12},
        {"12px", 12},
        {"99999999999999999999", 12},
    };
    for (const auto& [text, size] : cases) {
        EXPECT_EQ(displayTextSizeFrom(text), size) << '"' << text << '"';
    }
}

TEST(SetupValues, GifAniOption) {
    EXPECT_EQ(gifAniOptionFrom("0"), GifAniOption::AdaptPalette);
    EXPECT_EQ(gifAniOptionFrom("1"), GifAniOption::OptimizePalette);
    EXPECT_EQ(gifAniOptionFrom("2"), GifAniOption::ColorJitter);
    for (const std::string other : {"5", "-1", "", "x", "1.0"}) {
        EXPECT_EQ(gifAniOptionFrom(other), std::nullopt) << '"' << other << '"';
    }
}

} // namespace
