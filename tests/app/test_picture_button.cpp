/*
 * Plays scripts of pointer, command and enable events against the button logic, with no widget
 * involved, and checks after each event which cell shows and whether the command runs. A Script is
 * a list of Steps, each pairing an event with its expected result, and run turns a step into one
 * call on the logic. One logic object lives through a whole script, so an expectation depends on
 * the steps before it.
 */
#include "app/widgets/PictureButtonLogic.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace lumigraf;

namespace {

enum class Event { Enter, Leave, Press, Release, Invoke, Disable, Enable };

// `button` matters for Press and Release; the other events ignore it and their rows fill in L. An
// empty shownAfter means that no cell shows, which is not the same as the Normal cell.
struct Step {
    Event event;
    PointerButton button;
    std::optional<SheetColumn> shownAfter;
    bool command;
};

PictureButtonLogic::Outcome run(PictureButtonLogic& logic, const Step& step) {
    switch (step.event) {
    case Event::Enter:
        return logic.enter();
    case Event::Leave:
        return logic.leave();
    case Event::Press:
        return logic.press(step.button);
    case Event::Release:
        return logic.release(step.button);
    case Event::Invoke:
        return logic.invoke();
    case Event::Disable:
        return logic.setEnabled(false);
    case Event::Enable:
        return logic.setEnabled(true);
    }
    return {};
}

constexpr auto L = PointerButton::Left;
constexpr auto M = PointerButton::Middle;
constexpr auto R = PointerButton::Right;
constexpr auto N = SheetColumn::Normal;
constexpr auto H = SheetColumn::Hover;
constexpr auto P = SheetColumn::Pressed;
constexpr auto D = SheetColumn::Disabled;

struct Script {
    std::string name;
    std::vector<Step> steps;
};

class PictureButtonScript : public testing::TestWithParam<Script> {};

TEST_P(PictureButtonScript, ShowsCellsAndRunsCommands) {
    PictureButtonLogic logic;
    EXPECT_EQ(logic.shown(), std::nullopt) << "transparent until the mouse first comes";
    int index = 0;
    for (const Step& step : GetParam().steps) {
        // The event has to run before shown() is read. A failed EXPECT does not stop the script,
        // so the first step number reported is the one to look at.
        const auto outcome = run(logic, step);
        EXPECT_EQ(logic.shown(), step.shownAfter) << "step " << index;
        EXPECT_EQ(outcome.command, step.command) << "step " << index;
        ++index;
    }
}

// The command comes with the release, not the press: the left click gives false, false, true,
// false. Enabling shows Normal, not the empty state of a new button. Cases are named by index
// because GoogleTest does not accept the spaces in the script names.
INSTANTIATE_TEST_SUITE_P(
    Convention, PictureButtonScript,
    testing::Values(Script{"left click",
                           {{Event::Enter, L, H, false},
                            {Event::Press, L, P, false},
                            {Event::Release, L, H, true},
                            {Event::Leave, L, N, false}}},
                    Script{"middle click",
                           {{Event::Enter, L, H, false},
                            {Event::Press, M, P, false},
                            {Event::Release, M, H, true}}},
                    Script{"right button changes nothing",
                           {{Event::Press, R, std::nullopt, false},
                            {Event::Release, R, std::nullopt, false},
                            {Event::Enter, L, H, false},
                            {Event::Press, R, H, false},
                            {Event::Release, R, H, false}}},
                    Script{"right release after left press keeps the pressed cell",
                           {{Event::Press, L, P, false},
                            {Event::Release, R, P, false},
                            {Event::Release, L, H, true}}},
                    Script{"key or menu: command, then normal cell",
                           {{Event::Enter, L, H, false}, {Event::Invoke, L, N, true}}},
                    Script{"disabled ignores everything",
                           {{Event::Disable, L, D, false},
                            {Event::Enter, L, D, false},
                            {Event::Press, L, D, false},
                            {Event::Release, L, D, false},
                            {Event::Invoke, L, D, false},
                            {Event::Enable, L, N, false},
                            {Event::Press, L, P, false}}}),
    [](const testing::TestParamInfo<Script>& info) { return std::to_string(info.index); });

} // namespace
