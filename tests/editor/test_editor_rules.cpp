/*
 * Checks two rules that need no editor model: which mouse events are swallowed on which controls,
 * and what the Run button does. Both are plain functions of their arguments, so the tests call
 * them directly with tables or single values.
 */
#include "editor/RightClickFilter.h"
#include "editor/RunButton.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace lumigraf::editor {
namespace {

TEST(RightClickFilter, SwallowsRightPressesAndReleasesOnValueControlsOnly) {
    // A swallowed event needs all three: a press or release, the right button, and a spin box or
    // track bar. Each false row breaks just one of them.
    const struct {
        QEvent::Type type;
        Qt::MouseButton button;
        ControlKind target;
        bool swallowed;
    } cases[] = {
        {QEvent::MouseButtonPress, Qt::RightButton, ControlKind::SpinBox, true},
        {QEvent::MouseButtonRelease, Qt::RightButton, ControlKind::TrackBar, true},
        {QEvent::MouseButtonPress, Qt::RightButton, ControlKind::Other, false},
        {QEvent::MouseButtonPress, Qt::LeftButton, ControlKind::TrackBar, false},
        {QEvent::MouseButtonRelease, Qt::MiddleButton, ControlKind::SpinBox, false},
        {QEvent::MouseMove, Qt::RightButton, ControlKind::TrackBar, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(swallowsRightClick(c.type, c.button, c.target), c.swallowed)
            << c.type << " " << c.button << " " << int(c.target);
    }
}

TEST(RunButton, WithoutCommittedLayersItShowsTheFiveLineMessage) {
    // Zero in the first argument gives no action; otherwise the second one decides between the
    // message and the output dialog.
    EXPECT_EQ(runButtonAction(0, false), RunAction::None);
    EXPECT_EQ(runButtonAction(2, true), RunAction::NoChangesMessage);
    EXPECT_EQ(runButtonAction(1, false), RunAction::OpenOutputDialog);

    std::vector<std::string> lines;
    std::istringstream message(kNoChangesMessage);
    // The message separates its lines with carriage returns, which getline does not split on by
    // default. Two in a row give the empty third line.
    for (std::string line; std::getline(message, line, '\r');) {
        lines.push_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "No changes on process images, please make some", "effects.", "",
                         "Tips: After your edit, please click \"Ok\" button to apply",
                         "         your settings."}));
}

} // namespace
} // namespace lumigraf::editor
